#include "listing/key_ranks.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "register/record_block.h"

namespace {

bool RankNumbers(const StudentRec* records, std::uint32_t count, SortKey key, std::uint32_t* ranks,
                 std::uint32_t& distinct) {
  // A table over all 65536 values: present ones get ranks in value order.
  Block<std::uint32_t> rankOf(65536);
  if (rankOf.Data() == nullptr) return false;
  std::fill_n(rankOf.Data(), 65536, 0);
  for (std::uint32_t i = 0; i < count; ++i) {
    ranks[i] = KeyNumber(records[i], key);  // the value, for the second pass
    rankOf[ranks[i]] = 1;
  }
  distinct = 0;
  for (std::uint32_t v = 0; v < 65536; ++v)
    if (rankOf[v] != 0) rankOf[v] = distinct++;
  for (std::uint32_t i = 0; i < count; ++i) ranks[i] = rankOf[ranks[i]];
  return true;
}

// A key text packed for quick comparison: its bytes padded with zeros into
// Words big-endian words, its length in the last byte, which no text of the
// field reaches. Comparing the words in order compares the texts: a text that
// ends early is padded with zeros, so it sorts before a longer one it begins
// with (even one that goes on with zero bytes), and the length settles the rest.
template <int Words>
struct PackedText {
  std::uint64_t Word[Words];
  std::uint32_t Index;
};

template <int Words>
PackedText<Words> Pack(std::string_view text, std::uint32_t index) {
  unsigned char bytes[8 * Words] = {};
  std::memcpy(bytes, text.data(), text.size());
  bytes[8 * Words - 1] = static_cast<unsigned char>(text.size());
  PackedText<Words> p;
  for (int w = 0; w < Words; ++w) {
    std::uint64_t word = 0;
    for (int b = 0; b < 8; ++b) word = word << 8 | bytes[8 * w + b];
    p.Word[w] = word;
  }
  p.Index = index;
  return p;
}

template <int Words>
bool PackedLess(const PackedText<Words>& a, const PackedText<Words>& b) {
  for (int w = 0; w + 1 < Words; ++w)
    if (a.Word[w] != b.Word[w]) return a.Word[w] < b.Word[w];
  return a.Word[Words - 1] < b.Word[Words - 1];
}

template <int Words>
bool PackedEqual(const PackedText<Words>& a, const PackedText<Words>& b) {
  for (int w = 0; w < Words; ++w)
    if (a.Word[w] != b.Word[w]) return false;
  return true;
}

template <int Words>
bool RankTexts(const StudentRec* records, std::uint32_t count, SortKey key, std::uint32_t* ranks,
               std::uint32_t& distinct) {
  Block<PackedText<Words>> byText(count);
  if (byText.Data() == nullptr) return false;
  for (std::uint32_t i = 0; i < count; ++i) byText[i] = Pack<Words>(KeyText(records[i], key), i);
  std::sort(byText.Data(), byText.Data() + count, PackedLess<Words>);
  distinct = 0;
  for (std::uint32_t k = 0; k < count; ++k) {
    if (k > 0 && !PackedEqual(byText[k], byText[k - 1])) ++distinct;
    ranks[byText[k].Index] = distinct;
  }
  distinct = count == 0 ? 0 : distinct + 1;
  return true;
}

// The words a field's text and its length byte take.
constexpr int WordsFor(std::size_t capacity) {
  return static_cast<int>(capacity / 8 + 1);
}
static_assert(sizeof(StudentRec::SecName.Chars) < 8 * WordsFor(sizeof(StudentRec::SecName.Chars)));
static_assert(sizeof(StudentRec::Address.Chars) < 8 * WordsFor(sizeof(StudentRec::Address.Chars)));
static_assert(sizeof(StudentRec::Group.Chars) < 8 * WordsFor(sizeof(StudentRec::Group.Chars)));

}  // namespace

bool RankKeys(const StudentRec* records, std::uint32_t count, SortKey key, std::uint32_t* ranks,
              std::uint32_t& distinct) {
  switch (key) {
    case SortKey::SecName:
      return RankTexts<WordsFor(sizeof(StudentRec::SecName.Chars))>(records, count, key, ranks,
                                                                    distinct);
    case SortKey::Address:
      return RankTexts<WordsFor(sizeof(StudentRec::Address.Chars))>(records, count, key, ranks,
                                                                    distinct);
    case SortKey::Group:
      return RankTexts<WordsFor(sizeof(StudentRec::Group.Chars))>(records, count, key, ranks,
                                                                  distinct);
    default:
      return RankNumbers(records, count, key, ranks, distinct);
  }
}
