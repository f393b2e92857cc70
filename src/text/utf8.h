#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

// The program's one UTF-8 decoder, strict: an overlong form, a surrogate, a
// code point above U+10FFFF, a stray continuation byte or a sequence cut
// short is an error, never a guessed character.

// A character in the making, fed one byte at a time (a terminal delivers
// its bytes so).
struct Utf8Decoder {
  char32_t Char = 0;
  int Due = 0;                           // continuation bytes still to come
  std::uint8_t Low = 0x80, High = 0xBF;  // the range the next byte must lie in
};

enum class Utf8Step {
  Done,  // Char is a whole character
  More,  // the character goes on
  Bad,   // the byte cannot stand here; the decoder starts afresh
};

Utf8Step Utf8Feed(Utf8Decoder& d, std::uint8_t b);

// Decodes the character at s[pos] and moves pos past it. On an error pos
// moves past the bytes that cannot start or continue a character (at least
// one) and the answer is false.
bool DecodeUtf8Sequence(std::string_view s, std::size_t& pos, char32_t& ch);
inline bool DecodeUtf8(std::string_view s, std::size_t& pos, char32_t& ch) {
  // The common characters at once, without a branch between them: ASCII
  // and the two-byte forms (Cyrillic).
  if (pos < s.size()) {
    auto b = static_cast<std::uint8_t>(s[pos]);
    bool two = b >= 0xC2 && b <= 0xDF;
    if (b < 0x80 || two) {
      std::uint8_t next = two && pos + 1 < s.size() ? static_cast<std::uint8_t>(s[pos + 1]) : 0x80;
      if ((next & 0xC0) == 0x80 && (!two || pos + 1 < s.size())) {
        ch = two ? static_cast<char32_t>((b & 0x1F) << 6) | (next & 0x3F) : b;
        pos += two ? 2 : 1;
        return true;
      }
    }
  }
  return DecodeUtf8Sequence(s, pos, ch);
}
