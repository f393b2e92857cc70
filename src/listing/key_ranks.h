#pragma once
#include <cstddef>
#include <vector>

#include "listing/sort_key.h"
#include "register/student_rec.h"

// Ranks of the records' keys: equal keys share a rank, the least key has
// rank 0, and the ranks have no gaps. Gives the number of distinct keys.
std::size_t RankKeys(const StudentRec* records, std::size_t count, SortKey key,
                     std::vector<std::size_t>& ranks);
