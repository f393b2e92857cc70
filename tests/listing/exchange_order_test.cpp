#include "listing/exchange_order.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "support/key_order.h"

namespace {

std::vector<std::uint32_t> Passes(const std::vector<std::uint32_t>& ranks) {
  return ExchangePassesOnRanks(ranks, true);
}

// Ranks with no gaps, as RankKeys gives them; distinct gets their number.
std::vector<std::uint32_t> Dense(std::vector<std::uint32_t> ranks, std::uint32_t& distinct) {
  std::vector<std::uint32_t> seen(ranks.size() + 4, 0);
  for (std::uint32_t r : ranks) seen[r] = 1;
  std::vector<std::uint32_t> dense(seen.size());
  distinct = 0;
  for (std::size_t v = 0; v < seen.size(); ++v)
    if (seen[v] != 0) dense[v] = distinct++;
  for (std::uint32_t& r : ranks) r = dense[r];
  return ranks;
}

std::vector<std::uint32_t> Order(std::vector<std::uint32_t> ranks, std::uint32_t distinct,
                                 bool ascending, std::uint64_t movesPerLog) {
  std::vector<std::uint32_t> order(ranks.size());
  const auto n = static_cast<std::uint32_t>(ranks.size());
  EXPECT_TRUE(ExchangeSortOrder(ranks.data(), n, distinct, ascending, order.data(), movesPerLog));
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
    std::uint32_t distinct = 0;
    const std::vector<std::uint32_t> ranks = Dense(given, distinct);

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

// Around the budget at which a tie group leaves the ring for the tree: a
// group of m records whose rotations move about m log2 m of them, in both
// directions of the ring (short rotations and ones past half the queue),
// tried with budgets on both sides of that and with the default.
TEST(ExchangeSortOrder, EitherSideOfTheRingsBudgetGivesThePassesOrder) {
  std::mt19937 rng(5);
  std::vector<std::vector<std::uint32_t>> cases;
  for (std::uint32_t m : {2u, 3u, 17u, 64u, 200u}) {
    std::vector<std::uint32_t> ranks;
    for (std::uint32_t t = 0; t < m; ++t) {
      ranks.push_back(0);
      // Greater keys before the next: a short run or one of nearly the queue's size.
      const std::uint32_t run = rng() % 2 == 0 ? rng() % 3 : t + 2 - rng() % 3;
      for (std::uint32_t g = 0; g < run; ++g) ranks.push_back(1 + rng() % 4);
    }
    cases.push_back(ranks);
  }
  for (const std::vector<std::uint32_t>& given : cases) {
    std::uint32_t distinct = 0;
    const std::vector<std::uint32_t> ranks = Dense(given, distinct);
    const std::vector<std::uint32_t> expected = Passes(ranks);
    for (std::uint64_t budget : {0, 1, 2, 3, 32, 1000}) {
      ASSERT_EQ(Order(ranks, distinct, true, budget), expected)
          << "n " << ranks.size() << " budget " << budget;
    }
    std::vector<std::uint32_t> order(ranks.size());
    std::vector<std::uint32_t> work = ranks;
    ASSERT_TRUE(ExchangeSortOrder(work.data(), static_cast<std::uint32_t>(ranks.size()), distinct,
                                  true, order.data()));
    EXPECT_EQ(order, expected);
  }
}

// Over 65,535 records the greater keys before a record no longer fit 16 bits
// (a register that LoadAll reads from a hostile file): here the last records
// carry the least key behind 65,536 greater ones, and a few of it stand early.
TEST(ExchangeSortOrder, MoreRecordsThanSixteenBitsCount) {
  std::mt19937 rng(17);
  std::vector<std::uint32_t> ranks;
  for (std::uint32_t i = 0; i < 65536; ++i) ranks.push_back(i % 9000 == 5 ? 0 : 1 + rng() % 3);
  for (std::uint32_t i = 0; i < 40; ++i) ranks.push_back(i % 5 == 0 ? 2 : 0);
  const std::vector<std::uint32_t> expected = Passes(ranks);
  for (std::uint64_t budget : {std::uint64_t{0}, std::uint64_t{32}})
    EXPECT_EQ(Order(ranks, 4, true, budget), expected) << budget;
}

}  // namespace
