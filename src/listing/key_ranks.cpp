#include "listing/key_ranks.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "register/record_block.h"

namespace {

bool RankNumbers(const StudentRec* records, std::uint32_t count, SortKey key, std::uint32_t* ranks,
                 std::uint32_t& distinct) {
  // A table over all 65536 values: present ones get ranks in value order
  // (65536 ranks at most, which 16 bits hold).
  Block<std::uint16_t> rankOf(65536);
  if (rankOf.Data() == nullptr) return false;
  std::fill_n(rankOf.Data(), 65536, 0);
  for (std::uint32_t i = 0; i < count; ++i) {
    ranks[i] = KeyNumber(records[i], key);  // the value, for the second pass
    rankOf[ranks[i]] = 1;
  }
  distinct = 0;
  for (std::uint32_t v = 0; v < 65536; ++v)
    if (rankOf[v] != 0) rankOf[v] = static_cast<std::uint16_t>(distinct++);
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

// Packs the key text of rec, whose characters start at offset within the
// record. The words are read straight from the record, past the text's end
// too (masked off then), which stays within the record for every text key:
// bytes copied one by one into a buffer and read back as words would stall
// each read until the copies are done.
template <int Words>
PackedText<Words> Pack(const StudentRec& rec, std::size_t offset, std::size_t length,
                       std::uint32_t index) {
  const auto* chars = reinterpret_cast<const unsigned char*>(&rec) + offset;
  PackedText<Words> p;
  for (std::size_t w = 0; w < Words; ++w) {
    std::uint64_t word;
    std::memcpy(&word, chars + 8 * w, 8);
    const std::size_t valid = length > 8 * w ? std::min<std::size_t>(length - 8 * w, 8) : 0;
    const std::uint64_t mask = valid == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << 8 * valid) - 1;
    p.Word[w] = __builtin_bswap64(word & mask);  // the record image is little-endian only
  }
  p.Word[Words - 1] |= length;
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
std::uint64_t Hash(const PackedText<Words>& p) {
  std::uint64_t h = 0;
  for (int w = 0; w < Words; ++w) h = (h ^ p.Word[w]) * 0x9E3779B97F4A7C15u;
  return h;
}

// Registers repeat their surnames, groups and addresses: the distinct texts
// are found first, by a hash table of their ids, and only they are sorted.
// The table starts small and doubles at half load, so that for the few
// hundred or thousand texts of a real register it stays in the first-level
// caches; it is built anew from the texts found when it doubles.
template <int Words>
bool RankTexts(const StudentRec* records, std::uint32_t count, SortKey key, std::uint32_t* ranks,
               std::uint32_t& distinct) {
  constexpr int FirstBits = 10;
  distinct = 0;
  if (count == 0) return true;
  int most = FirstBits;  // room for twice the count at most
  while ((std::uint64_t{1} << most) < 2 * std::uint64_t{count}) ++most;
  Block<std::uint32_t> table(std::size_t{1} << most);  // a text's id + 1; 0 for a free slot
  Block<PackedText<Words>> texts(count);
  if (table.Data() == nullptr || texts.Data() == nullptr) return false;
  int bits = FirstBits;
  std::uint32_t mask = (std::uint32_t{1} << bits) - 1;
  std::fill_n(table.Data(), mask + 1, 0);
  // The free slot for p or the one that holds its text.
  auto find = [&](const PackedText<Words>& p) {
    std::uint32_t at = static_cast<std::uint32_t>(Hash(p) >> (64 - bits));
    for (;;) {
      const std::uint32_t held = table[at];
      if (held == 0 || PackedEqual(texts[held - 1], p)) return at;
      at = (at + 1) & mask;
    }
  };
  std::uint32_t ids = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::string_view text = KeyText(records[i], key);
    const auto offset =
        static_cast<std::size_t>(text.data() - reinterpret_cast<const char*>(&records[i]));
    PackedText<Words> p = Pack<Words>(records[i], offset, text.size(), ids);
    const std::uint32_t at = find(p);
    if (table[at] != 0) {
      ranks[i] = table[at] - 1;
      continue;
    }
    texts[ids] = p;
    table[at] = ++ids;
    ranks[i] = ids - 1;
    if (2 * ids > mask && bits < most) {
      ++bits;
      mask = (std::uint32_t{1} << bits) - 1;
      std::fill_n(table.Data(), mask + 1, 0);
      for (std::uint32_t id = 0; id < ids; ++id) table[find(texts[id])] = id + 1;
    }
  }
  // The table now tells the rank of each id.
  std::sort(texts.Data(), texts.Data() + ids, PackedLess<Words>);
  for (std::uint32_t k = 0; k < ids; ++k) table[texts[k].Index] = k;
  for (std::uint32_t i = 0; i < count; ++i) ranks[i] = table[ranks[i]];
  distinct = ids;
  return true;
}

// The words a field's text and its length byte take.
constexpr int WordsFor(std::size_t capacity) {
  return static_cast<int>(capacity / 8 + 1);
}
static_assert(sizeof(StudentRec::SecName.Chars) < 8 * WordsFor(sizeof(StudentRec::SecName.Chars)));
static_assert(sizeof(StudentRec::Address.Chars) < 8 * WordsFor(sizeof(StudentRec::Address.Chars)));
static_assert(sizeof(StudentRec::Group.Chars) < 8 * WordsFor(sizeof(StudentRec::Group.Chars)));
// The words of a text key, read from its first character on, end within the record.
static_assert(offsetof(StudentRec, SecName) + 1 + 8 * WordsFor(sizeof(StudentRec::SecName.Chars)) <=
              sizeof(StudentRec));
static_assert(offsetof(StudentRec, Address) + 1 + 8 * WordsFor(sizeof(StudentRec::Address.Chars)) <=
              sizeof(StudentRec));
static_assert(offsetof(StudentRec, Group) + 1 + 8 * WordsFor(sizeof(StudentRec::Group.Chars)) <=
              sizeof(StudentRec));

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
