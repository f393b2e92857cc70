#pragma once
#include <cstdint>

#include "listing/sort_key.h"
#include "register/student_rec.h"

// Sets Deleted when fails is true; a flag already set stays set.
void HideRecord(StudentRec& rec, bool fails);

// Asks for a range (numeric keys) or a piece of text (text keys) and hides
// every record of records[0 .. last] whose key field does not match.
void SelectRecords(StudentRec* records, std::int64_t last, SortKey key);
