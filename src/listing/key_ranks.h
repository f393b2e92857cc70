#pragma once
#include <cstdint>

#include "listing/sort_key.h"
#include "register/student_rec.h"

// Ranks of the records' keys into ranks[0 .. count): equal keys share a rank,
// the least key has rank 0, and the ranks have no gaps; distinct gets their
// number. False when memory for the work ran out (ranks then mean nothing).
bool RankKeys(const StudentRec* records, std::uint32_t count, SortKey key, std::uint32_t* ranks,
              std::uint32_t& distinct);
