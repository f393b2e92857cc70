#include "listing/sort_records.h"

#include "listing/exchange_order.h"
#include "listing/key_ranks.h"
#include "register/record_block.h"

void SwapRecords(StudentRec& a, StudentRec& b) {
  StudentRec held = a;
  a = b;
  b = held;
}

bool SortRecords(StudentRec* records, std::int64_t last, SortKey key, bool ascending) {
  if (last < 1) return true;
  // The work counts records in 32 bits, with room for the free-slot tree.
  if (last >= std::int64_t{1} << 31) return false;
  const auto count = static_cast<std::uint32_t>(last + 1);
  Block<std::uint32_t> ranks(count);
  Block<std::uint32_t> order(count);
  std::uint32_t distinct = 0;
  if (ranks.Data() == nullptr || order.Data() == nullptr ||
      !RankKeys(records, count, key, ranks.Data(), distinct) ||
      !ExchangeSortOrder(ranks.Data(), count, distinct, ascending, order.Data()))
    return false;

  // Each cycle of the order is followed once, holding its first record: every
  // record is copied once, into its final place. The next record of the cycle
  // is fetched ahead, since the places are scattered over the whole array.
  for (std::uint32_t start = 0; start < count; ++start) {
    if (order[start] == start) continue;
    StudentRec held = records[start];
    std::uint32_t to = start;
    while (order[to] != start) {
      std::uint32_t from = order[to];
      const char* next = reinterpret_cast<const char*>(&records[order[from]]);
      __builtin_prefetch(next);
      __builtin_prefetch(next + RecordSize - 1);
      records[to] = records[from];
      order[to] = to;
      to = from;
    }
    records[to] = held;
    order[to] = to;
  }
  return true;
}
