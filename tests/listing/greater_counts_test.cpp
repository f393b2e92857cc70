#include "listing/greater_counts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

// One count per rank, summed above each record's rank.
std::vector<std::uint32_t> ByHand(const std::vector<std::uint32_t>& ranks, std::uint32_t distinct) {
  std::vector<std::uint32_t> seen(distinct, 0), greater;
  for (std::uint32_t r : ranks) {
    std::uint32_t sum = 0;
    for (std::uint32_t v = r + 1; v < distinct; ++v) sum += seen[v];
    greater.push_back(sum);
    ++seen[r];
  }
  return greater;
}

std::vector<std::uint32_t> Counted(const std::vector<std::uint32_t>& ranks, std::uint32_t distinct,
                                   bool byTree) {
  std::vector<std::uint32_t> greater(ranks.size());
  const auto n = static_cast<std::uint32_t>(ranks.size());
  EXPECT_TRUE(byTree ? CountGreaterBeforeByTree(ranks.data(), n, distinct, greater.data())
                     : CountGreaterBefore(ranks.data(), n, distinct, greater.data()));
  return greater;
}

// The counters' levels begin at 16, 256 and 4,096 ranks; 65,535 records fill
// a 16-bit counter, and more records take the tree, whose counts pass 65,535.
TEST(CountGreaterBefore, AgreesWithACountByHandAtEveryLevelsEdge) {
  std::mt19937 rng(3);
  struct Case {
    std::uint32_t N;
    std::uint32_t Distinct;
  };
  for (Case c :
       {Case{1, 1}, Case{300, 1}, Case{300, 16}, Case{300, 17}, Case{1000, 256}, Case{1000, 257},
        Case{5000, 4096}, Case{5000, 4097}, Case{65535, 3}, Case{65600, 3}}) {
    std::vector<std::uint32_t> ranks;
    for (std::uint32_t i = 0; i < c.N; ++i) {
      // The greatest rank first, so that the last counts come near the number of records.
      const bool front = i < c.N / 2 || (c.N > 60000 && i + 100 < c.N);
      const std::uint32_t r = front ? c.Distinct - 1 : rng() % c.Distinct;
      ranks.push_back(i < c.Distinct ? i : r);
    }
    const std::vector<std::uint32_t> expected = ByHand(ranks, c.Distinct);
    EXPECT_EQ(Counted(ranks, c.Distinct, false), expected) << c.N << " " << c.Distinct;
    EXPECT_EQ(Counted(ranks, c.Distinct, true), expected) << c.N << " " << c.Distinct;
  }
  // Every rank distinct, descending: record i has i greater ones before it.
  std::vector<std::uint32_t> descending;
  for (std::uint32_t i = 0; i < 65535; ++i) descending.push_back(65534 - i);
  const std::vector<std::uint32_t> greater = Counted(descending, 65535, false);
  for (std::uint32_t i = 0; i < 65535; ++i) ASSERT_EQ(greater[i], i);
}

}  // namespace
