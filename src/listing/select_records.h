#pragma once
#include <cstddef>
#include <cstdint>

#include "listing/sort_key.h"
#include "register/student_rec.h"
#include "text/text.h"

// Sets Deleted when fails is true; a flag already set stays set.
void HideRecord(StudentRec& rec, bool fails);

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

// Hides the record shown at each position k of 0 .. count - 1 of the listing,
// records[order[k]] (records[k] when order is nullptr), that the selection
// does not keep.
void HideUnselected(StudentRec* records, const std::uint32_t* order, std::size_t count,
                    const Selection& selection);

// Asks, then hides in the listing of records[0 .. last] in the order given.
void SelectRecords(StudentRec* records, const std::uint32_t* order, std::int64_t last, SortKey key);
// The same for the records in their array order.
void SelectRecords(StudentRec* records, std::int64_t last, SortKey key);
