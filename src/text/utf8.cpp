#include "text/utf8.h"

Utf8Step Utf8Feed(Utf8Decoder& d, std::uint8_t b) {
  if (d.Due > 0) {
    if (b < d.Low || b > d.High) {
      d = Utf8Decoder{};
      return Utf8Step::Bad;
    }
    d.Char = (d.Char << 6) | (b & 0x3F);
    d.Low = 0x80;
    d.High = 0xBF;
    return --d.Due == 0 ? Utf8Step::Done : Utf8Step::More;
  }
  d = Utf8Decoder{};
  if (b < 0x80) {
    d.Char = b;
    return Utf8Step::Done;
  }
  // The second byte's range shuts out overlong forms (E0, F0), surrogates
  // (ED) and code points above U+10FFFF (F4); C0, C1 and F5 up never lead.
  if (b >= 0xC2 && b <= 0xDF) {
    d.Char = b & 0x1F;
    d.Due = 1;
  } else if (b >= 0xE0 && b <= 0xEF) {
    d.Char = b & 0x0F;
    d.Due = 2;
    if (b == 0xE0) d.Low = 0xA0;
    if (b == 0xED) d.High = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    d.Char = b & 0x07;
    d.Due = 3;
    if (b == 0xF0) d.Low = 0x90;
    if (b == 0xF4) d.High = 0x8F;
  } else {
    return Utf8Step::Bad;
  }
  return Utf8Step::More;
}

bool DecodeUtf8Sequence(std::string_view s, std::size_t& pos, char32_t& ch) {
  Utf8Decoder d;
  std::size_t start = pos;
  while (pos < s.size()) {
    Utf8Step step = Utf8Feed(d, static_cast<std::uint8_t>(s[pos]));
    if (step == Utf8Step::Bad) {
      // A byte that broke off a sequence may start the next character.
      if (pos == start) ++pos;
      return false;
    }
    ++pos;
    if (step == Utf8Step::Done) {
      ch = d.Char;
      return true;
    }
  }
  return false;  // cut short at the end
}
