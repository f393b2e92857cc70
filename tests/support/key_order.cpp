/*
 * Compares two records by one key at a time, and replays the sort's exchange passes on bare ranks
 * to tell where each record ends. KeyLess takes texts through TextLess and other keys as numbers.
 */
#include "support/key_order.h"

#include <algorithm>
#include <cstring>

bool TextLess(std::string_view a, std::string_view b) {
  std::size_t common = std::min(a.size(), b.size());
  // memcmp compares the bytes as unsigned codes.
  int c = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common);
  return c != 0 ? c < 0 : a.size() < b.size();
}

bool KeyLess(const StudentRec& a, const StudentRec& b, SortKey key) {
  if (IsTextKey(key)) return TextLess(KeyText(a, key), KeyText(b, key));
  return KeyNumber(a, key) < KeyNumber(b, key);
}

std::vector<std::uint32_t> ExchangePassesOnRanks(const std::vector<std::uint32_t>& ranks,
                                                 bool ascending) {
  const std::size_t n = ranks.size();
  if (n >= std::size_t{1} << 24) return {};
  std::vector<std::uint32_t> a(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    if (ranks[i] >= 256) return {};
    // The rank sits in the top 8 bits and the index in the low 24: rank 2 at index 5 is
    // 0x02000005.
    a[i] = ranks[i] << 24 | i;
  }
  for (std::size_t p = 1; p < n; ++p) {
    std::uint32_t left = a[0];
    for (std::size_t j = 0; j + p < n; ++j) {
      const std::uint32_t right = a[j + 1];
      const bool less = (left >> 24) < (right >> 24);
      // Equal ranks are exchanged when ascending but not when descending: ranks {1, 1} give
      // indexes {1, 0} ascending and {0, 1} descending.
      const bool exchange = ascending ? !less : less;
      a[j] = exchange ? right : left;
      left = exchange ? left : right;
    }
    // The entry carried through pass p settles here, so the next pass stops one place earlier.
    a[n - p] = left;
  }
  for (std::uint32_t& e : a) e &= 0xFFFFFF;
  return a;
}
