/*
 * Allocates size + 1 zeroed nodes, widening size first so that the sum cannot wrap.
 */
#include "listing/count_tree.h"

#include <algorithm>

bool CountTreeInit(CountTree& tree, std::uint32_t size) {
  if (!tree.Node.Reset(std::size_t{size} + 1)) return false;
  std::fill_n(tree.Node.Data(), tree.Node.Size(), 0);
  return true;
}
