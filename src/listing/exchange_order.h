#pragma once
#include <cstddef>
#include <vector>

// The order in which the adjacent-exchange sort of the listing leaves records
// with the given key ranks (see RankKeys), computed in O(n log n) instead of
// by its n(n + 1)/2 comparisons. order[k] is the index, before the sort, of
// the record that ends at position k.
//
// Descending, equal keys are never exchanged: a stable sort, greatest first.
// Ascending, keys end in ascending order, and the records of one key v are
// arranged by a queue: it starts with those that no greater key precedes, in
// array order; then for p = 1 .. G (G records have a key above v) its front
// moves to its back (if it has one), and the records preceded by exactly p
// greater keys join at its back in array order. Read from back to front, the
// queue is their final order.
std::vector<std::size_t> ExchangeSortOrder(const std::vector<std::size_t>& ranks,
                                           std::size_t distinct, bool ascending);
