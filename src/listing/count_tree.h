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
