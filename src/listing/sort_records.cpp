#include "listing/sort_records.h"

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

  // Each cycle of the order is followed once, holding its first record: every
  // record is copied once, into its final place.
  for (std::size_t start = 0; start < count; ++start) {
    if (order[start] == start) continue;
    StudentRec held = records[start];
    std::size_t to = start;
    while (order[to] != start) {
      std::size_t from = order[to];
      records[to] = records[from];
      order[to] = to;
      to = from;
    }
    records[to] = held;
    order[to] = to;
  }
}
