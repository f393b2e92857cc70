#pragma once
#include <cstddef>
#include <cstdint>

#include "register/record_block.h"

// Counts over the slots 0 to size - 1 (a Fenwick tree): add to a slot and
// count a prefix, both in log time.
struct CountTree {
  Block<std::uint32_t> Node;  // Node[0] unused; Node[i] covers the slots up to i - 1
};

// Every slot holding 0; false when memory ran out.
bool CountTreeInit(CountTree& tree, std::uint32_t size);

// Inline: the sort calls these twice for every record.
inline void CountTreeAdd(CountTree& tree, std::uint32_t slot) {
  const std::size_t end = tree.Node.Size();
  for (std::size_t i = std::size_t{slot} + 1; i < end; i += i & (~i + 1)) ++tree.Node[i];
}

// The sum of slots 0 to slot.
inline std::uint32_t CountTreePrefix(const CountTree& tree, std::uint32_t slot) {
  std::uint32_t sum = 0;
  for (std::uint32_t i = slot + 1; i > 0; i &= i - 1) sum += tree.Node[i];
  return sum;
}

// The free ones among the slots 0 to size - 1, for taking "the k-th free
// slot" in log time: a complete binary tree whose inner node i holds how
// many slots under its left child are free.
struct FreeSlots {
  Block<std::uint32_t> Left;  // inner nodes 1 .. Leaves - 1
  std::uint32_t Leaves = 0;   // a power of two, at least size
};

// Room for sets of up to capacity slots; false when memory ran out.
bool FreeSlotsReserve(FreeSlots& slots, std::uint32_t capacity);
// All of the slots 0 to size - 1 free (size at most the capacity).
void FreeSlotsFill(FreeSlots& slots, std::uint32_t size);
// Takes the free slot with k free slots before it and gives it.
std::uint32_t FreeSlotsTake(FreeSlots& slots, std::uint32_t k);
