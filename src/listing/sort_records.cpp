#include "listing/sort_records.h"

#include <utility>
#include <vector>

#include "listing/exchange_order.h"
#include "listing/key_ranks.h"

void SwapRecords(StudentRec& a, StudentRec& b) {
  StudentRec held = a;
  a = b;
  b = held;
}

void SortRecords(StudentRec* records, std::int64_t last, SortKey key, bool ascending) {
  if (last < 1) return;
  const std::size_t count = static_cast<std::size_t>(last) + 1;
  std::vector<std::size_t> ranks;
  std::size_t distinct = RankKeys(records, count, key, ranks);
  std::vector<std::size_t> order = ExchangeSortOrder(ranks, distinct, ascending);

  // dest[i]: where the record now at i belongs. Each exchange puts one record
  // in its place.
  std::vector<std::size_t>& dest = ranks;
  for (std::size_t k = 0; k < count; ++k) dest[order[k]] = k;
  for (std::size_t i = 0; i < count; ++i) {
    while (dest[i] != i) {
      std::size_t j = dest[i];
      SwapRecords(records[i], records[j]);
      std::swap(dest[i], dest[j]);
    }
  }
}
