/*
 * Small text helpers for fixed-width cells, numbers and capitals; number parsing is left to
 * ParseNumberText.
 */
#include "text/text_utils.h"

#include <string>

#include "text/number_text.h"

Text RepeatChar(char ch, std::uint8_t n) { return Text(n, ch); }

Text FitWidth(const Text& s, std::uint8_t w) {
  Text r = s.substr(0, w);
  r.resize(w, ' ');
  return r;
}

Text NumToStr(std::int32_t n) { return std::to_string(n); }

std::int32_t StrToNum(const Text& s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  std::int32_t value = 0;
  // A blank or empty text leaves nothing to parse and gives 0, just like the text "0".
  if (!ParseNumberText(s.substr(i), value)) return 0;
  return value;
}

Text UpperText(const Text& s) {
  Text r = s;
  for (char& c : r) c = UpperChar(c);
  return r;
}
