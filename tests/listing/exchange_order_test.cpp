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
                                 bool ascending, std::uint64_t ringWeight) {
  std::vector<std::uint32_t> order(ranks.size());
  const auto n = static_cast<std::uint32_t>(ranks.size());
  EXPECT_TRUE(ExchangeSortOrder(ranks.data(), n, distinct, ascending, order.data(), ringWeight));
  return order;
}

// Both ways of arranging equal keys, the queue run itself and the taking of
// free slots, on random ranks and on runs of one key split by ever longer runs of
// greater keys (the queue's worst case: long rotations of a long queue).
TEST(ExchangeSortOrder, TheQueueRunAndTheFreeSlotsGiveThePassesOrder) {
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
    for (std::uint64_t weight : {std::uint64_t{0}, std::numeric_limits<std::uint64_t>::max()}) {
      std::vector<std::uint32_t> order(n);
      std::vector<std::uint32_t> work = ranks;  // used up by the call
      ASSERT_TRUE(ExchangeSortOrder(work.data(), n, distinct, true, order.data(), weight));
      ASSERT_EQ(order, expected) << "n " << n << " weight " << weight;
    }
  }
}

// Around the weight at which a tie group leaves the ring for the free slots:
// groups of m records whose rotations are short or pass half the queue (the
// ring's two directions), tried with weights from none to many times the
// default, and with the default.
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
    for (std::uint64_t weight : {0, 1, 2, 3, 8, 32, 1000}) {
      ASSERT_EQ(Order(ranks, distinct, true, weight), expected)
          << "n " << ranks.size() << " weight " << weight;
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
  for (std::uint64_t weight : {std::uint64_t{0}, std::uint64_t{32}})
    EXPECT_EQ(Order(ranks, 4, true, weight), expected) << weight;
}

// The free slots of a tie group are found in one word up to 64 records, by
// 2, 4 or 8 vectors of counters over the words up to 960, 1,984 and 4,032
// records, and by a tree over the words beyond: groups on each side of each
// of these sizes, split by random runs of greater keys.
TEST(ExchangeSortOrder, TiesOfEverySizeTakeTheirFreeSlotsRight) {
  std::mt19937 rng(23);
  for (std::uint32_t m : {64u, 65u, 960u, 961u, 1984u, 1985u, 4032u, 4033u, 9000u}) {
    std::vector<std::uint32_t> ranks;
    for (std::uint32_t t = 0; t < m; ++t) {
      ranks.push_back(0);
      for (std::uint32_t g = rng() % 4; g > 0; --g) ranks.push_back(1 + rng() % 2);
    }
    const std::vector<std::uint32_t> expected = Passes(ranks);
    for (std::uint64_t weight : {std::uint64_t{0}, std::numeric_limits<std::uint64_t>::max()})
      ASSERT_EQ(Order(ranks, 3, true, weight), expected) << "m " << m << " weight " << weight;
  }
}

// Grouped once, the records give the passes' order in either direction:
// with many ties, with one key only, and with no key repeated.
TEST(ExchangeSortOrder, OneGroupingServesBothDirections) {
  std::mt19937 rng(31);
  std::vector<std::uint32_t> ties(3000), same(300, 0), unique(250);
  for (std::uint32_t& r : ties) r = rng() % 40;
  for (std::uint32_t i = 0; i < unique.size(); ++i) unique[i] = (i * 7919) % 250;
  for (const std::vector<std::uint32_t>& given : {ties, same, unique}) {
    std::uint32_t distinct = 0;
    const std::vector<std::uint32_t> ranks = Dense(given, distinct);
    std::vector<std::uint32_t> work = ranks;
    KeyGroups groups;
    ASSERT_TRUE(
        GroupKeys(work.data(), static_cast<std::uint32_t>(work.size()), distinct, groups, true));
    for (bool ascending : {true, false}) {
      std::vector<std::uint32_t> order(ranks.size());
      ASSERT_TRUE(PlaceGroups(groups, ascending, order.data()));
      EXPECT_EQ(order, ExchangePassesOnRanks(ranks, ascending)) << distinct << " " << ascending;
    }
  }
}

}  // namespace
