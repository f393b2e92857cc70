#pragma once
#include <cstdint>

#include "listing/sort_key.h"
#include "register/student_rec.h"

// The order in which passes p = 1 .. count - 1 of adjacent exchanges
// (j = 0 .. count - 1 - p, exchanging when the left key is not less, or when
// descending when it is less) leave records[0 .. count), equal keys included:
// order[k] gets the index of the record that ends at position k. The records
// are not moved. False when memory for the work ran out (order then means
// nothing).
bool SortOrder(const StudentRec* records, std::uint32_t count, SortKey key, bool ascending,
               std::uint32_t* order);
