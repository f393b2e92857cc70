#include "listing/greater_counts.h"

#include <algorithm>

#include "listing/count_tree.h"
#include "register/record_block.h"

namespace {

// Sixteen 16-bit counters, added as one vector.
using Lanes = std::uint16_t __attribute__((vector_size(32)));
struct Group {
  Lanes Count;
};

// The ranks read as hexadecimal digits: a rank is in one group of sixteen
// at each level, the group of its higher digits. Lane j of a group counts
// the records seen so far in it whose digit there is above j, so a rank's
// greater count is the sum of one lane per level, and an insert adds to
// the lanes below its digit, one vector per level. No count passes the
// number of records: 16 bits hold up to 65,535.
constexpr std::uint32_t MaxLevels = 4;
constexpr std::uint32_t LaneLimit = 65535;

struct Below {
  Lanes Digit[16];  // lanes 0 .. d - 1 hold 1
  Below() {
    for (int d = 0; d < 16; ++d)
      for (int j = 0; j < 16; ++j) Digit[d][j] = j < d ? 1 : 0;
  }
};

bool CountByLanes(const std::uint32_t* ranks, std::uint32_t n, std::uint32_t distinct,
                  std::uint32_t* greater) {
  static const Below below;
  std::uint32_t levels = 1;
  while (levels < MaxLevels && (distinct - 1) >> (4 * levels) != 0) ++levels;
  std::uint32_t first[MaxLevels + 1];  // the groups of level l start at first[l]
  first[0] = 0;
  for (std::uint32_t l = 0; l < levels; ++l)
    first[l + 1] = first[l] + ((distinct - 1) >> (4 * (l + 1))) + 1;
  Block<Group> groups(first[levels]);
  if (groups.Data() == nullptr) return false;
  std::fill_n(groups.Data(), first[levels], Group{});
  Group* const lanes = groups.Data();
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint32_t rank = ranks[i];
    std::uint32_t sum = 0;
    for (std::uint32_t l = 0; l < levels; ++l) {
      const std::uint32_t digit = (rank >> (4 * l)) & 15;
      Lanes& group = lanes[first[l] + (rank >> (4 * (l + 1)))].Count;
      sum += group[digit];
      group += below.Digit[digit];
    }
    greater[i] = sum;
  }
  return true;
}

}  // namespace

bool CountGreaterBeforeByTree(const std::uint32_t* ranks, std::uint32_t n, std::uint32_t distinct,
                              std::uint32_t* greater) {
  CountTree seen;
  if (!CountTreeInit(seen, distinct)) return false;
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint32_t rank = ranks[i];
    greater[i] = i - CountTreePrefix(seen, rank);
    CountTreeAdd(seen, rank);
  }
  return true;
}

bool CountGreaterBefore(const std::uint32_t* ranks, std::uint32_t n, std::uint32_t distinct,
                        std::uint32_t* greater) {
  if (n == 0) return true;
  if (n > LaneLimit || distinct > std::uint32_t{1} << (4 * MaxLevels))
    return CountGreaterBeforeByTree(ranks, n, distinct, greater);
  return CountByLanes(ranks, n, distinct, greater);
}
