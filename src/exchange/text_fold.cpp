/*
 * Folds and compares texts one byte at a time through a single table of 256 entries. A byte always
 * folds to one byte, so lengths never change and FoldedEqual can reject unequal sizes before
 * looking at any letter.
 */
#include "exchange/text_fold.h"

#include <array>

namespace {

// Starts with every byte standing for itself, so digits, signs and small letters stay. The
// capitals need two offsets because the small letters lie in two separate runs: 0x8F goes to 0xAF,
// but 0x90 to 0xE0.
constexpr std::array<std::uint8_t, 256> MakeFold() {
  std::array<std::uint8_t, 256> f{};
  for (int c = 0; c < 256; ++c) f[c] = static_cast<std::uint8_t>(c);
  for (int c = 'A'; c <= 'Z'; ++c) f[c] = static_cast<std::uint8_t>(c - 'A' + 'a');
  for (int c = 0x80; c <= 0x8F; ++c) f[c] = static_cast<std::uint8_t>(c + 0x20);  // А-П
  for (int c = 0x90; c <= 0x9F; ++c) f[c] = static_cast<std::uint8_t>(c + 0x50);  // Р-Я
  f[0xF0] = f[0xF1] = 0xA5;                                                       // Ё ё -> е
  for (int c = 0xF2; c <= 0xF6; c += 2) f[c] = static_cast<std::uint8_t>(c + 1);  // Є Ї Ў
  return f;
}

// Made while compiling, so that tables of other files can be built from it.
constexpr std::array<std::uint8_t, 256> fold = MakeFold();

}  // namespace

std::uint8_t FoldChar(std::uint8_t c) {
  return fold[c];
}

Text FoldText(const Text& s) {
  Text out;
  AppendFolded(out, s);
  return out;
}

void AppendFolded(Text& out, std::string_view s) {
  std::size_t at = out.size();
  out.resize(at + s.size());
  for (char c : s) out[at++] = static_cast<char>(fold[static_cast<std::uint8_t>(c)]);
}

// Both sides are folded here, so callers may pass raw text. An empty prefix matches everything.
bool FoldedStartsWith(const Text& s, const Text& prefix) {
  if (prefix.size() > s.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (fold[static_cast<std::uint8_t>(s[i])] != fold[static_cast<std::uint8_t>(prefix[i])])
      return false;
  return true;
}

bool FoldedEqual(const Text& a, const Text& b) {
  return a.size() == b.size() && FoldedStartsWith(a, b);
}
