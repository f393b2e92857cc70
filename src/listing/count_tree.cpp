#include "listing/count_tree.h"

namespace {

std::size_t LowBit(std::size_t i) { return i & (~i + 1); }

}  // namespace

void CountTreeInit(CountTree& tree, std::size_t size, bool filled) {
  tree.Node.assign(size + 1, 0);
  if (filled)
    for (std::size_t i = 1; i <= size; ++i) tree.Node[i] = LowBit(i);
}

void CountTreeAdd(CountTree& tree, std::size_t slot) {
  for (std::size_t i = slot + 1; i < tree.Node.size(); i += LowBit(i)) ++tree.Node[i];
}

void CountTreeTake(CountTree& tree, std::size_t slot) {
  for (std::size_t i = slot + 1; i < tree.Node.size(); i += LowBit(i)) --tree.Node[i];
}

std::size_t CountTreePrefix(const CountTree& tree, std::size_t slot) {
  std::size_t sum = 0;
  for (std::size_t i = slot + 1; i > 0; i -= LowBit(i)) sum += tree.Node[i];
  return sum;
}

std::size_t CountTreeFind(const CountTree& tree, std::size_t k) {
  const std::size_t size = tree.Node.size() - 1;
  std::size_t step = 1;
  while (step * 2 <= size) step *= 2;
  std::size_t pos = 0;
  for (; step > 0; step /= 2) {
    if (pos + step <= size && tree.Node[pos + step] <= k) {
      pos += step;
      k -= tree.Node[pos];
    }
  }
  return pos;
}
