#pragma once
#include <cstdint>

#include "listing/sort_key.h"
#include "register/student_rec.h"

// Exchanges the whole contents of two records.
void SwapRecords(StudentRec& a, StudentRec& b);

// Sorts records[0 .. last] by the key in place, into exactly the order that
// passes p = 1 .. last of adjacent exchanges (j = 0 .. last - p, exchanging
// when the left key is not less, or when descending when it is less) give,
// equal keys included. last < 1: nothing to do. False when memory for the
// work ran out: the records are then left as they were.
bool SortRecords(StudentRec* records, std::int64_t last, SortKey key, bool ascending);
