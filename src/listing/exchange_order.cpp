#include "listing/exchange_order.h"

#include <algorithm>
#include <cstring>

#include "listing/free_slots.h"
#include "listing/greater_counts.h"
#include "register/record_block.h"

namespace {

// What one rotation of the ring costs besides the members it moves (a call
// of memmove and its setting up), in the time a member's move takes. Each
// tie group takes the cheaper of the ring and the free slots, whose cost
// for each record FreeSlotCost tells in the same units; the ring's is
// weighed by RingWeight / 8.
constexpr std::uint64_t RotationCost = 10;
// A rotation of another length than the one before costs more: memmove's
// choice of its way of copying is then unforeseeable.
constexpr std::uint64_t ChangeCost = 100;
constexpr std::uint64_t RingWeight = 8;

// d modulo size, mostly without a division.
std::uint32_t Modulo(std::uint32_t d, std::uint32_t size) {
  return d < size ? d : d % size;
}

// The rotations of the queue before each record joins it: rotations[t] for
// the record t (the greater keys passed since the record before, modulo the
// queue's size then); the last run, after every record has joined, is given.
// cost gets what running the ring costs: each rotation about as much as
// moving RotationCost members, and a rotation by r of a queue of size t
// moves the r members at its front behind its back, or the t - r at its
// back before its front, whichever are fewer.
std::uint32_t CountRotations(const std::uint32_t* members, std::uint32_t m,
                             const std::uint32_t* greater, std::uint32_t greaterTotal,
                             std::uint32_t* rotations, std::uint64_t& cost) {
  std::uint32_t passed = greater[members[0]];
  rotations[0] = 0;
  std::uint64_t moves = 0;
  std::uint32_t turns = 0;    // rotations
  std::uint32_t changes = 0;  // rotations of another length than the one before
  std::uint32_t before = 0;
  for (std::uint32_t size = 1; size < m; ++size) {
    const std::uint32_t p = greater[members[size]];
    const std::uint32_t r = Modulo(p - passed, size);
    rotations[size] = r;
    moves += std::min(r, size - r);
    turns += r != 0 ? 1 : 0;
    changes += r != 0 && r != before ? 1 : 0;
    before = r;
    passed = p;
  }
  const std::uint32_t last = Modulo(greaterTotal - passed, m);
  moves += std::min(last, m - last);
  turns += last != 0 ? 1 : 0;
  cost = moves + std::uint64_t{turns} * RotationCost + std::uint64_t{changes} * ChangeCost;
  return last;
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

// The same order whatever the rotations, in about the same time for each
// record.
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
  TakeSlots(free, m, inserted);
  for (std::uint32_t t = 0; t < m; ++t) {
    const std::uint32_t slot = inserted[t];
    out[back - slot + (m & (0u - static_cast<std::uint32_t>(slot > back)))] = members[t];
  }
}

// The final order of the records of one key (members, in array order), of
// which greater[i] tells how many greater keys precede record i, with
// greaterTotal greater keys in all; work holds room for m entries, and
// largest is the most records of one key, for the free slots' room. False
// when memory for that room ran out.
bool ArrangeTies(const std::uint32_t* members, std::uint32_t m, const std::uint32_t* greater,
                 std::uint32_t greaterTotal, std::uint64_t ringWeight, std::uint32_t* work,
                 FreeSlots& free, std::uint32_t largest, std::uint32_t* out) {
  std::uint64_t ringCost = 0;
  const std::uint32_t last = CountRotations(members, m, greater, greaterTotal, work, ringCost);
  const std::uint64_t freeCost = std::uint64_t{m} * FreeSlotCost(m);
  std::uint64_t allowed = 0;
  if (__builtin_mul_overflow(freeCost, ringWeight, &allowed)) allowed = ~std::uint64_t{0};
  if (ringCost * 8 <= allowed) {
    RunRing(members, m, work, last, out);
    return true;
  }
  if (free.Words.Data() == nullptr && !FreeSlotsReserve(free, largest)) return false;
  InsertTies(members, m, work, last, free, out);
  return true;
}

}  // namespace

bool GroupKeys(std::uint32_t* ranks, std::uint32_t n, std::uint32_t distinct, KeyGroups& groups,
               bool countGreater) {
  groups.Count = n;
  groups.Distinct = distinct;
  groups.Greater = ranks;
  // With one key, or no key repeated, the ranks alone tell the order.
  if (n == 0 || distinct == 1 || distinct == n) return true;
  if (!groups.Start.Reset(std::size_t{distinct} + 1) || !groups.ByRank.Reset(n)) return false;
  // A counting sort: the ends of the ranks, then each record, the last first,
  // just below the end of its rank, which so becomes the rank's start.
  std::uint32_t* const start = groups.Start.Data();
  std::fill_n(start, std::size_t{distinct} + 1, 0);
  for (std::uint32_t i = 0; i < n; ++i) ++start[ranks[i]];
  for (std::uint32_t v = 1; v <= distinct; ++v) start[v] += start[v - 1];
  for (std::uint32_t i = n; i-- > 0;) groups.ByRank[--start[ranks[i]]] = i;
  // greater[i]: how many records before record i have a greater key, in
  // place of the rank, which is needed no more.
  groups.Counted = countGreater;
  return !countGreater || CountGreaterBefore(ranks, n, distinct, groups.Greater);
}

bool PlaceGroups(const KeyGroups& groups, bool ascending, std::uint32_t* order) {
  return PlaceGroups(groups, ascending, order, RingWeight);
}

bool PlaceGroups(const KeyGroups& groups, bool ascending, std::uint32_t* order,
                 std::uint64_t ringWeight) {
  const std::uint32_t n = groups.Count;
  const std::uint32_t distinct = groups.Distinct;
  if (distinct == 1) {
    // One key: no pass leaves a pair unexchanged ascending, none exchanges one descending.
    for (std::uint32_t k = 0; k < n; ++k) order[k] = ascending ? n - 1 - k : k;
    return true;
  }
  if (distinct == n) {
    // No key repeats: each rank is its record's place.
    const std::uint32_t* const ranks = groups.Greater;
    for (std::uint32_t i = 0; i < n; ++i) order[ascending ? ranks[i] : n - 1 - ranks[i]] = i;
    return true;
  }
  const std::uint32_t* const start = groups.Start.Data();
  const std::uint32_t* const byRank = groups.ByRank.Data();
  if (!ascending || !groups.Counted) {
    if (ascending) return false;
    std::uint32_t k = 0;
    for (std::uint32_t v = distinct; v-- > 0;)
      for (std::uint32_t j = start[v]; j < start[v + 1]; ++j) order[k++] = byRank[j];
    return true;
  }
  std::uint32_t largest = 0;  // the most records of one key
  for (std::uint32_t v = 0; v < distinct; ++v) largest = std::max(largest, start[v + 1] - start[v]);
  Block<std::uint32_t> inserted(largest);
  FreeSlots free;
  if (inserted.Data() == nullptr) return false;
  for (std::uint32_t v = 0; v < distinct; ++v) {
    const std::uint32_t m = start[v + 1] - start[v];
    const std::uint32_t* members = byRank + start[v];
    std::uint32_t* out = order + start[v];
    if (m == 1)
      out[0] = members[0];
    else if (!ArrangeTies(members, m, groups.Greater, n - start[v + 1], ringWeight, inserted.Data(),
                          free, largest, out))
      return false;
  }
  return true;
}

bool ExchangeSortOrder(std::uint32_t* ranks, std::uint32_t n, std::uint32_t distinct,
                       bool ascending, std::uint32_t* order, std::uint64_t ringWeight) {
  KeyGroups groups;
  return GroupKeys(ranks, n, distinct, groups, ascending) &&
         PlaceGroups(groups, ascending, order, ringWeight);
}

bool ExchangeSortOrder(std::uint32_t* ranks, std::uint32_t n, std::uint32_t distinct,
                       bool ascending, std::uint32_t* order) {
  return ExchangeSortOrder(ranks, n, distinct, ascending, order, RingWeight);
}
