#include "listing/exchange_order.h"

#include <algorithm>
#include <cstring>

#include "listing/count_tree.h"
#include "listing/greater_counts.h"
#include "register/record_block.h"

namespace {

// A tie group of m records is run as a ring while its rotations move at most
// this many times m log2 m members; beyond, the free-slot tree's O(m log m)
// walks cost less.
constexpr std::uint64_t MovesPerLog = 32;

// d modulo size, mostly without a division.
std::uint32_t Modulo(std::uint32_t d, std::uint32_t size) {
  return d < size ? d : d % size;
}

// The rotations of the queue before each record joins it: rotations[t] for
// the record t (the greater keys passed since the record before, modulo the
// queue's size then); the last run, after every record has joined, is given.
std::uint32_t CountRotations(const std::uint32_t* members, std::uint32_t m,
                             const std::uint32_t* greater, std::uint32_t greaterTotal,
                             std::uint32_t* rotations) {
  std::uint32_t passed = 0;
  rotations[0] = 0;
  for (std::uint32_t size = 0; size < m; ++size) {
    std::uint32_t p = greater[members[size]];
    if (size > 0) rotations[size] = Modulo(p - passed, size);
    passed = p;
  }
  return Modulo(greaterTotal - passed, m);
}

// What the ring's rotations move: a rotation by r of a queue of size t moves
// the r members at its front behind its back, or the t - r at its back before
// its front, whichever are fewer.
std::uint64_t RingMoves(const std::uint32_t* rotations, std::uint32_t m, std::uint32_t last) {
  std::uint64_t moves = std::min(last, m - last);
  for (std::uint32_t t = 1; t < m; ++t) moves += std::min(rotations[t], t - rotations[t]);
  return moves;
}

// Copies k places of the ring of m places at out from from on to to on,
// place by place in rising order, in runs that do not wrap: a place written
// is one already read, as the copy runs towards places already read.
void CopyUp(std::uint32_t* out, std::uint32_t m, std::uint32_t from, std::uint32_t to,
            std::uint32_t k) {
  while (k > 0) {
    const std::uint32_t run = std::min({k, m - from, m - to});
    std::memmove(out + to, out + from, std::size_t{run} * sizeof *out);
    from = from + run == m ? 0 : from + run;
    to = to + run == m ? 0 : to + run;
    k -= run;
  }
}

// The same downwards: the k places that end before fromEnd to those that end
// before toEnd, the last first.
void CopyDown(std::uint32_t* out, std::uint32_t m, std::uint32_t fromEnd, std::uint32_t toEnd,
              std::uint32_t k) {
  while (k > 0) {
    const std::uint32_t from = fromEnd == 0 ? m : fromEnd;
    const std::uint32_t to = toEnd == 0 ? m : toEnd;
    const std::uint32_t run = std::min({k, from, to});
    std::memmove(out + to - run, out + from - run, std::size_t{run} * sizeof *out);
    fromEnd = from - run;
    toEnd = to - run;
    k -= run;
  }
}

// Runs the queue as it is told in the header, in out itself as a ring of m
// places (the places it does not fill are room at both of its ends), then
// turns the ring into the order read from the queue's back.
void RunRing(const std::uint32_t* members, std::uint32_t m, const std::uint32_t* rotations,
             std::uint32_t last, std::uint32_t* out) {
  std::uint32_t head = 0;
  std::uint32_t size = 0;
  auto wrap = [m](std::uint32_t at) { return at < m ? at : at - m; };
  auto rotate = [&](std::uint32_t r) {
    if (r == 0) return;
    if (r <= size - r) {
      // The front r behind the back.
      CopyUp(out, m, head, wrap(head + size), r);
      head = wrap(head + r);
    } else {
      // The back size - r before the front.
      const std::uint32_t moved = size - r;
      CopyDown(out, m, wrap(head + size), head, moved);
      head = wrap(head + m - moved);
    }
  };
  for (std::uint32_t t = 0; t < m; ++t) {
    rotate(rotations[t]);
    out[wrap(head + size)] = members[t];
    ++size;
  }
  rotate(last);
  std::rotate(out, out + head, out + m);
  std::reverse(out, out + m);
}

// The same order in O(m log m) whatever the rotations.
//
// The queue is held as an array A read from an offset: A[offset..] then
// A[..offset). A run of rotations is one step of the offset modulo the size;
// joining at the back is an insertion into A at the offset, which then moves
// one on. Only the insertion indices are computed in the forward pass (over
// the rotations, in place); the final slots follow backwards: the last
// insertion keeps its index, each earlier one takes the free slot of its
// index among the slots still free.
void InsertTies(const std::uint32_t* members, std::uint32_t m, std::uint32_t* rotations,
                std::uint32_t last, FreeSlots& free, std::uint32_t* out) {
  std::uint32_t* inserted = rotations;
  std::uint32_t offset = 0;
  for (std::uint32_t size = 0; size < m; ++size) {
    // offset is at most size and the rotations fewer than size.
    offset += rotations[size];
    if (size > 0 && offset >= size) offset -= size;
    inserted[size] = offset;
    ++offset;
  }
  offset += last;
  while (offset >= m) offset -= m;

  // A[slot] ends as out[j] with j counted from the queue's back, A[offset - 1].
  const std::uint32_t back = offset == 0 ? m - 1 : offset - 1;
  FreeSlotsFill(free, m);
  for (std::uint32_t t = m; t-- > 0;) {
    std::uint32_t slot = FreeSlotsTake(free, inserted[t]);
    out[slot <= back ? back - slot : back + m - slot] = members[t];
  }
}

// floor(log2 m) times m, at least m.
std::uint64_t MLogM(std::uint32_t m) {
  std::uint64_t log = 1;
  while (m >> (log + 1) != 0) ++log;
  return std::uint64_t{m} * log;
}

// The final order of the records of one key (members, in array order), of
// which greater[i] tells how many greater keys precede record i, with
// greaterTotal greater keys in all; work holds room for m entries, and
// largest is the most records of one key, for the tree's size. False when
// memory for the tree ran out.
bool ArrangeTies(const std::uint32_t* members, std::uint32_t m, const std::uint32_t* greater,
                 std::uint32_t greaterTotal, std::uint64_t movesPerLog, std::uint32_t* work,
                 FreeSlots& free, std::uint32_t largest, std::uint32_t* out) {
  const std::uint32_t last = CountRotations(members, m, greater, greaterTotal, work);
  const std::uint64_t budget = MLogM(m);
  const std::uint64_t moves = RingMoves(work, m, last);
  // moves <= movesPerLog * budget, without overflow.
  if (moves / budget < movesPerLog || (moves / budget == movesPerLog && moves % budget == 0)) {
    RunRing(members, m, work, last, out);
    return true;
  }
  if (free.Left.Data() == nullptr && !FreeSlotsReserve(free, largest)) return false;
  InsertTies(members, m, work, last, free, out);
  return true;
}

}  // namespace

bool ExchangeSortOrder(std::uint32_t* ranks, std::uint32_t n, std::uint32_t distinct,
                       bool ascending, std::uint32_t* order) {
  return ExchangeSortOrder(ranks, n, distinct, ascending, order, MovesPerLog);
}

bool ExchangeSortOrder(std::uint32_t* ranks, std::uint32_t n, std::uint32_t distinct,
                       bool ascending, std::uint32_t* order, std::uint64_t movesPerLog) {
  // The records of each rank in array order, ranks ascending (a counting sort);
  // the records of rank v occupy byRank[start[v] .. start[v + 1]).
  if (distinct == n) {
    // No key repeats: each rank is its record's place.
    for (std::uint32_t i = 0; i < n; ++i) order[ascending ? ranks[i] : n - 1 - ranks[i]] = i;
    return true;
  }
  if (distinct == 1) {
    // One key: no pass leaves a pair unexchanged ascending, none exchanges one descending.
    for (std::uint32_t k = 0; k < n; ++k) order[k] = ascending ? n - 1 - k : k;
    return true;
  }
  Block<std::uint32_t> start(std::size_t{distinct} + 1);
  Block<std::uint32_t> byRank(n);
  if (start.Data() == nullptr || byRank.Data() == nullptr) return false;
  std::fill_n(start.Data(), start.Size(), 0);
  for (std::uint32_t i = 0; i < n; ++i) ++start[ranks[i] + 1];
  for (std::uint32_t v = 0; v < distinct; ++v) start[v + 1] += start[v];
  {
    // order serves as the next free place of each rank meanwhile.
    std::copy_n(start.Data(), distinct, order);
    for (std::uint32_t i = 0; i < n; ++i) byRank[order[ranks[i]]++] = i;
  }

  if (!ascending) {
    std::uint32_t k = 0;
    for (std::uint32_t v = distinct; v-- > 0;)
      for (std::uint32_t j = start[v]; j < start[v + 1]; ++j) order[k++] = byRank[j];
    return true;
  }

  // greater[i]: how many records before record i have a greater key, in
  // place of the rank, which is needed no more.
  std::uint32_t* const greater = ranks;
  std::uint32_t largest = 0;  // the most records of one key
  for (std::uint32_t v = 0; v < distinct; ++v) largest = std::max(largest, start[v + 1] - start[v]);
  Block<std::uint32_t> inserted(largest);
  FreeSlots free;
  if (inserted.Data() == nullptr || !CountGreaterBefore(ranks, n, distinct, greater)) return false;
  for (std::uint32_t v = 0; v < distinct; ++v) {
    const std::uint32_t m = start[v + 1] - start[v];
    const std::uint32_t* members = byRank.Data() + start[v];
    std::uint32_t* out = order + start[v];
    if (m == 1)
      out[0] = members[0];
    else if (m > 1 && !ArrangeTies(members, m, greater, n - start[v + 1], movesPerLog,
                                   inserted.Data(), free, largest, out))
      return false;
  }
  return true;
}
