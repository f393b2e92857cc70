#include "listing/key_ranks.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace {

std::size_t RankNumbers(const StudentRec* records, std::size_t count, SortKey key,
                        std::vector<std::size_t>& ranks) {
  // A table over all 65536 values: present ones get ranks in value order.
  std::vector<std::uint32_t> rankOf(65536, 0);
  for (std::size_t i = 0; i < count; ++i) rankOf[KeyNumber(records[i], key)] = 1;
  std::uint32_t distinct = 0;
  for (std::uint32_t& r : rankOf) {
    if (r != 0) r = distinct++;
  }
  ranks.resize(count);
  for (std::size_t i = 0; i < count; ++i) ranks[i] = rankOf[KeyNumber(records[i], key)];
  return distinct;
}

std::size_t RankTexts(const StudentRec* records, std::size_t count, SortKey key,
                      std::vector<std::size_t>& ranks) {
  struct Keyed {
    std::string_view Text;
    std::size_t Index;
  };
  std::vector<Keyed> byText(count);
  for (std::size_t i = 0; i < count; ++i) byText[i] = {KeyText(records[i], key), i};
  std::sort(byText.begin(), byText.end(),
            [](const Keyed& a, const Keyed& b) { return TextLess(a.Text, b.Text); });
  ranks.resize(count);
  std::size_t distinct = 0;
  for (std::size_t k = 0; k < count; ++k) {
    if (k > 0 && byText[k].Text != byText[k - 1].Text) ++distinct;
    ranks[byText[k].Index] = distinct;
  }
  return count == 0 ? 0 : distinct + 1;
}

}  // namespace

std::size_t RankKeys(const StudentRec* records, std::size_t count, SortKey key,
                     std::vector<std::size_t>& ranks) {
  if (IsTextKey(key)) return RankTexts(records, count, key, ranks);
  return RankNumbers(records, count, key, ranks);
}
