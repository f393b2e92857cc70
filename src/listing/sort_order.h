#pragma once
#include <cstdint>

#include "listing/exchange_order.h"
#include "listing/sort_key.h"
#include "register/record_block.h"
#include "register/student_rec.h"

// The order in which passes p = 1 .. count - 1 of adjacent exchanges
// (j = 0 .. count - 1 - p, exchanging when the left key is not less, or when
// descending when it is less) leave records[0 .. count), equal keys included:
// order[k] gets the index of the record that ends at position k. The records
// are not moved. False when memory for the work ran out (order then means
// nothing).
bool SortOrder(const StudentRec* records, std::uint32_t count, SortKey key, bool ascending,
               std::uint32_t* order);

// The same in two steps, so that the work the direction does not change can
// be done before the direction is known: PrepareSort ranks the keys, groups
// the records and places them in the ascending order (the costly one, which
// a yes asks for); FinishSort gives the order asked, the descending one in a
// pass over the groups. False when memory for the work ran out; FinishSort
// is then false too.
struct SortPrep {
  Block<std::uint32_t> Ranks;
  KeyGroups Groups;
  Block<std::uint32_t> Ascending;  // empty when memory ran out for it
  std::uint32_t Count = 0;
  bool Ready = false;
};
bool PrepareSort(const StudentRec* records, std::uint32_t count, SortKey key, SortPrep& prep);
bool FinishSort(const SortPrep& prep, bool ascending, std::uint32_t* order);
