#include "listing/count_tree.h"

#include <algorithm>

bool CountTreeInit(CountTree& tree, std::uint32_t size) {
  if (!tree.Node.Reset(std::size_t{size} + 1)) return false;
  std::fill_n(tree.Node.Data(), tree.Node.Size(), 0);
  return true;
}

bool FreeSlotsReserve(FreeSlots& slots, std::uint32_t capacity) {
  std::uint32_t leaves = 1;
  while (leaves < capacity) leaves *= 2;
  slots.Leaves = 0;
  return slots.Left.Reset(leaves);
}

void FreeSlotsFill(FreeSlots& slots, std::uint32_t size) {
  std::uint32_t leaves = 1;
  while (leaves < size) leaves *= 2;
  slots.Leaves = leaves;
  // Node i of depth d covers the slots from (i - 2^d) * span, span = leaves / 2^d,
  // and its left child the first half of them.
  for (std::uint32_t first = 1, span = leaves; first < leaves; first *= 2, span /= 2) {
    for (std::uint32_t i = first; i < 2 * first; ++i) {
      std::uint32_t from = (i - first) * span;
      std::uint32_t left = size > from ? size - from : 0;
      slots.Left[i] = std::min(left, span / 2);
    }
  }
}

std::uint32_t FreeSlotsTake(FreeSlots& slots, std::uint32_t k) {
  // Without branches: which way the walk goes is unforeseeable.
  std::uint32_t node = 1;
  while (node < slots.Leaves) {
    const std::uint32_t left = slots.Left[node];
    const std::uint32_t right = k >= left ? 1 : 0;
    k -= left & (0u - right);
    slots.Left[node] = left - (1 - right);
    node = 2 * node + right;
  }
  return node - slots.Leaves;
}
