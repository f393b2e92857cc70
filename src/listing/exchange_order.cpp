#include "listing/exchange_order.h"

#include "listing/count_tree.h"

namespace {

// The final order of the records of one key (members, in array order), of
// which greater[i] tells how many greater keys precede record i, with
// greaterTotal greater keys in all.
//
// The queue is held as an array A read from an offset: A[offset..] then
// A[..offset). A run of rotations is one step of the offset modulo the size;
// joining at the back is an insertion into A at the offset, which then moves
// one on. Only the insertion indices are computed in the forward pass; the
// final slots follow backwards: the last insertion keeps its index, each
// earlier one takes the free slot of its index among the slots still free.
void ArrangeTies(const std::size_t* members, std::size_t m, const std::vector<std::size_t>& greater,
                 std::size_t greaterTotal, std::vector<std::size_t>& inserted,
                 std::vector<std::size_t>& queue, CountTree& free, std::size_t* out) {
  inserted.resize(m);
  std::size_t size = 0;
  std::size_t offset = 0;
  std::size_t passed = 0;  // the p reached so far
  for (std::size_t t = 0; t < m; ++t) {
    std::size_t p = greater[members[t]];
    if (size > 0 && p != passed) offset = (offset + (p - passed)) % size;
    passed = p;
    inserted[t] = offset;
    ++size;
    ++offset;
  }
  offset = (offset + (greaterTotal - passed)) % size;

  CountTreeInit(free, m, true);
  queue.resize(m);
  for (std::size_t t = m; t-- > 0;) {
    std::size_t slot = CountTreeFind(free, inserted[t]);
    CountTreeTake(free, slot);
    queue[slot] = members[t];
  }
  // The queue's back is A[offset - 1]; it is read from there backwards.
  std::size_t at = offset == 0 ? m : offset;
  for (std::size_t j = 0; j < m; ++j) {
    out[j] = queue[--at];
    if (at == 0) at = m;
  }
}

}  // namespace

std::vector<std::size_t> ExchangeSortOrder(const std::vector<std::size_t>& ranks,
                                           std::size_t distinct, bool ascending) {
  const std::size_t n = ranks.size();
  // The records of each rank in array order, ranks ascending (a counting sort);
  // the records of rank v occupy byRank[start[v] .. start[v + 1]).
  std::vector<std::size_t> start(distinct + 1, 0);
  for (std::size_t r : ranks) ++start[r + 1];
  for (std::size_t v = 0; v < distinct; ++v) start[v + 1] += start[v];
  std::vector<std::size_t> byRank(n);
  {
    std::vector<std::size_t> next(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < n; ++i) byRank[next[ranks[i]]++] = i;
  }

  std::vector<std::size_t> order;
  order.reserve(n);
  if (!ascending) {
    for (std::size_t v = distinct; v-- > 0;)
      order.insert(order.end(), byRank.begin() + static_cast<std::ptrdiff_t>(start[v]),
                   byRank.begin() + static_cast<std::ptrdiff_t>(start[v + 1]));
    return order;
  }

  // greater[i]: how many records before record i have a greater key.
  std::vector<std::size_t> greater(n);
  {
    CountTree seen;
    CountTreeInit(seen, distinct, false);
    for (std::size_t i = 0; i < n; ++i) {
      greater[i] = i - CountTreePrefix(seen, ranks[i]);
      CountTreeAdd(seen, ranks[i]);
    }
  }
  order.resize(n);
  std::vector<std::size_t> inserted;
  std::vector<std::size_t> queue;
  CountTree free;
  for (std::size_t v = 0; v < distinct; ++v) {
    std::size_t m = start[v + 1] - start[v];
    if (m == 0) continue;
    ArrangeTies(&byRank[start[v]], m, greater, n - start[v + 1], inserted, queue, free,
                &order[start[v]]);
  }
  return order;
}
