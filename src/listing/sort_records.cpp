#include "listing/sort_records.h"

#include "listing/sort_order.h"
#include "register/record_block.h"

void SwapRecords(StudentRec& a, StudentRec& b) {
  StudentRec held = a;
  a = b;
  b = held;
}

bool SortRecords(StudentRec* records, std::int64_t last, SortKey key, bool ascending) {
  if (last < 1) return true;
  // The work counts records in 32 bits, with room to spare.
  if (last >= std::int64_t{1} << 31) return false;
  const auto count = static_cast<std::uint32_t>(last + 1);
  Block<std::uint32_t> order(count);
  if (order.Data() == nullptr || !SortOrder(records, count, key, ascending, order.Data()))
    return false;

  // Each cycle of the order is followed once, holding its first record: every
  // record is copied once, into its final place. The places are scattered
  // over the whole array, so the records a few steps ahead in the cycle are
  // fetched early.
  constexpr int Ahead = 8;
  auto fetch = [records](std::uint32_t i) {
    const char* at = reinterpret_cast<const char*>(&records[i]);
    __builtin_prefetch(at);
    __builtin_prefetch(at + RecordSize - 1);
  };
  for (std::uint32_t start = 0; start < count; ++start) {
    if (order[start] == start) continue;
    StudentRec held = records[start];
    std::uint32_t ahead = order[start];
    for (int k = 0; k < Ahead && ahead != start; ++k) {
      fetch(ahead);
      ahead = order[ahead];
    }
    std::uint32_t to = start;
    while (order[to] != start) {
      std::uint32_t from = order[to];
      if (ahead != start) {
        fetch(ahead);
        ahead = order[ahead];
      }
      records[to] = records[from];
      order[to] = to;
      to = from;
    }
    records[to] = held;
    order[to] = to;
  }
  return true;
}
