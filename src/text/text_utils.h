#pragma once
#include <cstdint>

#include "text/text.h"

Text RepeatChar(char ch, std::uint8_t n);
// Left-aligned in exactly w characters: padded with blanks or cut.
Text FitWidth(const Text& s, std::uint8_t w);
Text NumToStr(std::int32_t n);
// Leading blanks skipped, then a whole number text; anything else gives 0.
std::int32_t StrToNum(const Text& s);
// Latin a-z and Cyrillic а-я to capitals; ё and every other byte unchanged.
Text UpperText(const Text& s);
// The same for one character; inline, for the selection's test of every record.
inline char UpperChar(char c) {
  auto b = static_cast<std::uint8_t>(c);
  if (b >= 97 && b <= 122)
    b = static_cast<std::uint8_t>(b - 32);
  else if (b >= 160 && b <= 175)
    b = static_cast<std::uint8_t>(b - 32);
  else if (b >= 224 && b <= 239)
    b = static_cast<std::uint8_t>(b - 80);
  return static_cast<char>(b);
}
