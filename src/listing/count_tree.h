#pragma once
#include <cstddef>
#include <vector>

// Counts over the slots 0 to size - 1 (a Fenwick tree): add to a slot, count
// a prefix, find the slot where a running count is reached, all in log time.
struct CountTree {
  std::vector<std::size_t> Node;  // Node[0] unused; Node[i] covers the slots up to i - 1
};

// Every slot holding 0, or every slot holding 1.
void CountTreeInit(CountTree& tree, std::size_t size, bool filled);
void CountTreeAdd(CountTree& tree, std::size_t slot);
void CountTreeTake(CountTree& tree, std::size_t slot);
// The sum of slots 0 to slot.
std::size_t CountTreePrefix(const CountTree& tree, std::size_t slot);
// The slot whose prefix sum first exceeds k, for k less than the whole sum.
std::size_t CountTreeFind(const CountTree& tree, std::size_t k);
