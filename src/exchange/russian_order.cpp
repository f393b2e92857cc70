#include "exchange/russian_order.h"

#include <array>
#include <cstdint>

#include "exchange/text_fold.h"

namespace {

bool IsDigit(int c) {
  return c >= '0' && c <= '9';
}

bool IsLatin(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsCyrillic(int c) {
  return (c >= 0x80 && c <= 0xAF) || (c >= 0xE0 && c <= 0xF7);
}

// Weights from 1 up; 0 ends a key. Folded letters share a weight.
std::array<std::uint8_t, 256> MakeWeights() {
  std::array<std::uint8_t, 256> w{};
  int next = 1;
  w[' '] = static_cast<std::uint8_t>(next++);
  for (int c = 0; c < 256; ++c)
    if (c != ' ' && !IsDigit(c) && !IsLatin(c) && !IsCyrillic(c))
      w[c] = static_cast<std::uint8_t>(next++);
  for (int c = '0'; c <= '9'; ++c) w[c] = static_cast<std::uint8_t>(next++);
  // а..п, р..я in the alphabet's order, with є, ї, ў behind е, и, у.
  for (int i = 0; i < 32; ++i) {
    int lower = i < 16 ? 0xA0 + i : 0xE0 + i - 16;
    w[lower] = static_cast<std::uint8_t>(next++);
    int extra = lower == 0xA5 ? 0xF3 : lower == 0xA8 ? 0xF5 : lower == 0xE3 ? 0xF7 : 0;
    if (extra != 0) w[extra] = static_cast<std::uint8_t>(next++);
  }
  for (int c = 'a'; c <= 'z'; ++c) w[c] = static_cast<std::uint8_t>(next++);
  for (int c = 0; c < 256; ++c) w[c] = w[FoldChar(static_cast<std::uint8_t>(c))];
  return w;
}

const std::array<std::uint8_t, 256> weights = MakeWeights();  // the fold is made while compiling

}  // namespace

void AppendLetterKey(std::string& key, std::string_view s) {
  for (char c : s) key += static_cast<char>(weights[static_cast<std::uint8_t>(c)]);
  key += '\0';
}

void AppendOrderKey(std::string& key, std::string_view s) {
  AppendLetterKey(key, s);
  // Equal letters: ё after е, position by position.
  for (char c : s) {
    auto b = static_cast<std::uint8_t>(c);
    key += b == 0xF0 || b == 0xF1 ? '\2' : '\1';
  }
  key += '\0';
}
