/*
 * Ranks the keys, gathers the records into groups by rank and lays the groups out as record
 * indices. PrepareSort keeps this work in a SortPrep, which FinishSort then turns into the order
 * asked; SortOrder runs both steps at once for a known direction.
 */
#include "listing/sort_order.h"

#include <algorithm>

#include "listing/key_ranks.h"

namespace {

// ascending: whether the ascending order may be asked of what is prepared.
bool Prepare(const StudentRec* records, std::uint32_t count, SortKey key, bool ascending,
             SortPrep& prep) {
  prep.Count = count;
  // Stays false on an early return, so FinishSort refuses a half-made preparation.
  prep.Ready = false;
  if (count >= 2) {
    std::uint32_t distinct = 0;
    if (!prep.Ranks.Reset(count) || !RankKeys(records, count, key, prep.Ranks.Data(), distinct) ||
        !GroupKeys(prep.Ranks.Data(), count, distinct, prep.Groups, ascending))
      return false;
  }
  prep.Ready = true;
  return true;
}

}  // namespace

bool PrepareSort(const StudentRec* records, std::uint32_t count, SortKey key, SortPrep& prep) {
  if (!Prepare(records, count, key, true, prep)) return false;
  // Short of memory here, FinishSort tries again for the ascending order.
  if (count >= 2 && prep.Ascending.Reset(count) &&
      !PlaceGroups(prep.Groups, true, prep.Ascending.Data()))
    prep.Ascending.Reset(0);
  // True even without the ready-made ascending order, as the groups are enough to place it later.
  return true;
}

bool FinishSort(const SortPrep& prep, bool ascending, std::uint32_t* order) {
  if (!prep.Ready) return false;
  if (prep.Count < 2) {
    if (prep.Count == 1) order[0] = 0;
    return true;
  }
  if (ascending && prep.Ascending.Data() != nullptr) {
    std::copy_n(prep.Ascending.Data(), prep.Count, order);
    return true;
  }
  return PlaceGroups(prep.Groups, ascending, order);
}

bool SortOrder(const StudentRec* records, std::uint32_t count, SortKey key, bool ascending,
               std::uint32_t* order) {
  SortPrep prep;
  // Ascending stays empty here, so the groups are placed straight into order.
  return Prepare(records, count, key, ascending, prep) && FinishSort(prep, ascending, order);
}
