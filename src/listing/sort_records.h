#pragma once
#include <cstdint>

#include "listing/sort_key.h"
#include "register/student_rec.h"

// Exchanges the whole contents of two records.
void SwapRecords(StudentRec& a, StudentRec& b);

// Moves records[0 .. last] into the order SortOrder gives them. last < 1:
// nothing to do. False when memory for the work ran out: the records are
// then left as they were.
bool SortRecords(StudentRec* records, std::int64_t last, SortKey key, bool ascending);
