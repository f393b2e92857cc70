#pragma once
#include <cstdint>

#include "register/record_block.h"

// The order in which the adjacent-exchange sort of the listing leaves records
// with the given key ranks (see RankKeys), computed in O(n log n) instead of
// by its n(n + 1)/2 comparisons. order[k] gets the index, before the sort, of
// the record that ends at position k. The ranks serve as working room and are
// lost. False when memory for the work ran out.
//
// Descending, equal keys are never exchanged: a stable sort, greatest first.
// Ascending, keys end in ascending order, and the records of one key v are
// arranged by a queue: it starts with those that no greater key precedes, in
// array order; then for p = 1 .. G (G records have a key above v) its front
// moves to its back (if it has one), and the records preceded by exactly p
// greater keys join at its back in array order. Read from back to front, the
// queue is their final order.
//
// For example keys 1, 1, 2, 1 on the records P, Q, R, S, ascending. The
// passes give S, P, Q, R:
//   pass 1: P Q R S -> Q P R S (1 = 1 is no "less": exchanged)
//                   -> Q P R S (1 < 2 stays) -> Q P S R (2 > 1: exchanged)
//   pass 2: Q P S R -> P Q S R -> P S Q R;   pass 3: P S Q R -> S P Q R.
// The queue of key 1 (G = 1: only R is greater): P and Q have no greater key
// before them, S has one (R), so the queue starts as [P Q]; at p = 1 its front
// moves to its back, [Q P], and S joins, [Q P S]; read from the back: S P Q.
// Key 2 has no greater key: its queue [R] is its order. Keys ascending: S P Q R.
bool ExchangeSortOrder(std::uint32_t* ranks, std::uint32_t n, std::uint32_t distinct,
                       bool ascending, std::uint32_t* order);
// The same, running the queue of each key itself as a ring where that costs
// at most ringWeight / 8 times as much as taking free slots (in about the
// same time for each record) would: 0 runs as a ring only a queue that never
// rotates, the largest weight every queue. The first form weighs them alike.
// For the tests of both ways.
bool ExchangeSortOrder(std::uint32_t* ranks, std::uint32_t n, std::uint32_t distinct,
                       bool ascending, std::uint32_t* order, std::uint64_t ringWeight);

// The same in two steps, of which the first needs no direction: the records
// of each key, and, where countGreater says the ascending order may be
// asked, the greater keys before each record. GroupKeys takes the ranks over
// (and their memory, as Greater, which keeps the ranks themselves where one
// key or no repeated key needs no grouping); PlaceGroups gives the order of
// either direction, or false for the ascending one without the counts.
struct KeyGroups {
  Block<std::uint32_t> Start;        // the records of rank v: ByRank[Start[v] .. Start[v + 1])
  Block<std::uint32_t> ByRank;       // indices, ranks ascending, array order within a rank
  std::uint32_t* Greater = nullptr;  // greater keys before each record, in the ranks' memory
  std::uint32_t Count = 0;
  std::uint32_t Distinct = 0;
  bool Counted = false;  // Greater holds the counts
};
bool GroupKeys(std::uint32_t* ranks, std::uint32_t n, std::uint32_t distinct, KeyGroups& groups,
               bool countGreater);
bool PlaceGroups(const KeyGroups& groups, bool ascending, std::uint32_t* order);
bool PlaceGroups(const KeyGroups& groups, bool ascending, std::uint32_t* order,
                 std::uint64_t ringWeight);
