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

// A key text packed for quick comparison: its bytes padded with zeros to 32,
// as four big-endian words, then its length. Comparing these in order is
// comparing the texts: a text that ends early is padded with zeros, so it
// sorts before a longer one it begins with, and the length settles the rest.
struct PackedText {
  std::uint64_t Word[4];
  std::size_t Length;
  std::size_t Index;
};
static_assert(sizeof(StudentRec::Address.Chars) <= sizeof(PackedText::Word),
              "every text key fits in the packed words");

PackedText Pack(std::string_view text, std::size_t index) {
  PackedText p{{0, 0, 0, 0}, text.size(), index};
  for (std::size_t i = 0; i < text.size(); ++i)
    p.Word[i / 8] |= std::uint64_t{static_cast<unsigned char>(text[i])} << (56 - 8 * (i % 8));
  return p;
}

bool PackedLess(const PackedText& a, const PackedText& b) {
  for (int w = 0; w < 4; ++w)
    if (a.Word[w] != b.Word[w]) return a.Word[w] < b.Word[w];
  return a.Length < b.Length;
}

bool PackedEqual(const PackedText& a, const PackedText& b) {
  return a.Word[0] == b.Word[0] && a.Word[1] == b.Word[1] && a.Word[2] == b.Word[2] &&
         a.Word[3] == b.Word[3] && a.Length == b.Length;
}

std::size_t RankTexts(const StudentRec* records, std::size_t count, SortKey key,
                      std::vector<std::size_t>& ranks) {
  std::vector<PackedText> byText(count);
  for (std::size_t i = 0; i < count; ++i) byText[i] = Pack(KeyText(records[i], key), i);
  std::sort(byText.begin(), byText.end(), PackedLess);
  ranks.resize(count);
  std::size_t distinct = 0;
  for (std::size_t k = 0; k < count; ++k) {
    if (k > 0 && !PackedEqual(byText[k], byText[k - 1])) ++distinct;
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
