#include "listing/exchange_order.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace {

// The ascending passes on the ranks themselves: where each index ends.
std::vector<std::uint32_t> Passes(const std::vector<std::uint32_t>& ranks) {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> a;
  for (std::uint32_t i = 0; i < ranks.size(); ++i) a.emplace_back(ranks[i], i);
  for (std::size_t p = 1; p < a.size(); ++p)
    for (std::size_t j = 0; j + p < a.size(); ++j)
      if (!(a[j].first < a[j + 1].first)) std::swap(a[j], a[j + 1]);
  std::vector<std::uint32_t> order;
  for (const auto& e : a) order.push_back(e.second);
  return order;
}

// Both ways of arranging equal keys, the queue run itself and the free-slot
// tree, on random ranks and on runs of one key split by ever longer runs of
// greater keys (the queue's worst case: long rotations of a long queue).
TEST(ExchangeSortOrder, TheQueueRunAndTheTreeGiveThePassesOrder) {
  std::mt19937 rng(99);
  std::vector<std::vector<std::uint32_t>> cases;
  for (std::uint32_t n = 2; n <= 120; ++n) {
    std::uint32_t distinct = 1 + rng() % (n % 7 == 0 ? n : 4);
    std::vector<std::uint32_t> ranks(n);
    for (std::uint32_t& r : ranks) r = static_cast<std::uint32_t>(rng() % distinct);
    cases.push_back(ranks);
  }
  std::vector<std::uint32_t> spread;
  for (std::uint32_t run = 0; run < 25; ++run) {
    spread.push_back(0);
    spread.push_back(0);
    for (std::uint32_t g = 0; g < run * 3; ++g) spread.push_back(1 + g % 3);
  }
  cases.push_back(spread);

  for (const std::vector<std::uint32_t>& given : cases) {
    // The ranks must have no gaps.
    std::vector<std::uint32_t> ranks = given;
    std::vector<std::uint32_t> seen(ranks.size() + 4, 0);
    for (std::uint32_t r : ranks) seen[r] = 1;
    std::vector<std::uint32_t> dense(seen.size());
    std::uint32_t distinct = 0;
    for (std::size_t v = 0; v < seen.size(); ++v)
      if (seen[v] != 0) dense[v] = distinct++;
    for (std::uint32_t& r : ranks) r = dense[r];

    const std::vector<std::uint32_t> expected = Passes(ranks);
    const auto n = static_cast<std::uint32_t>(ranks.size());
    for (std::uint64_t moves : {std::uint64_t{0}, std::numeric_limits<std::uint64_t>::max() / n}) {
      std::vector<std::uint32_t> order(n);
      std::vector<std::uint32_t> work = ranks;  // used up by the call
      ASSERT_TRUE(ExchangeSortOrder(work.data(), n, distinct, true, order.data(), moves));
      ASSERT_EQ(order, expected) << "n " << n << " moves " << moves;
    }
  }
}

}  // namespace
