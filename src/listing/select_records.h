#pragma once
#include <cstddef>
#include <cstdint>

#include "listing/sort_key.h"
#include "register/student_rec.h"
#include "text/text.h"

// Sets Deleted when fails is true; a flag already set stays set (as 1).
inline void HideRecord(StudentRec& rec, bool fails) {
  // Stored without a branch: which records fail is unforeseeable.
  rec.Deleted = static_cast<std::uint8_t>(fails || rec.Deleted != 0 ? 1 : 0);
}

// What a selection keeps: the records whose numeric key lies in Low .. High,
// or whose text key, upper-cased, holds Pattern (upper-cased already).
struct Selection {
  SortKey Key = SortKey::Number;
  Text Pattern;
  std::int32_t Low = 0;
  std::int32_t High = 0;
};

// Asks for a range (numeric keys) or a piece of text (text keys).
Selection AskSelection(SortKey key);

// Hides each of records[0 .. count) that the selection does not keep. The
// listing reads the records through the sort's order, so this hides the
// sorted positions that show them; whether a record is kept depends on it
// alone, so the records are walked in array order, one after the other, not
// through the order's scattered places.
void HideUnselected(StudentRec* records, std::size_t count, const Selection& selection);

// Asks, then hides in records[0 .. last].
void SelectRecords(StudentRec* records, std::int64_t last, SortKey key);
