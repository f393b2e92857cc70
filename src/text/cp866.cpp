/*
 * Maps bytes to characters by arithmetic for ASCII and the Cyrillic runs and by tables for the
 * rest. The way back searches the same tables, so a changed entry changes both directions. Screen
 * text goes out through UTF-8 glyphs prepared on first use, while names keep their ASCII bytes,
 * control bytes included. Incoming UTF-8 is decoded one character at a time, and what has no byte
 * is dropped.
 */
#include "text/cp866.h"

#include <array>

#include "text/utf8.h"

namespace {

constexpr char32_t LowGlyphs[32] = {
    0x2400, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// 0xB0 to 0xDF: shades and box drawing.
constexpr char32_t BoxGlyphs[48] = {
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580};

// 0xF0 to 0xFF.
constexpr char32_t TailGlyphs[16] = {0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
                                     0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0};

// Takes only bytes from 0x80 up. The Cyrillic small letters are split around the box drawing: 0xAF
// gives U+043F and 0xE0 goes on with U+0440.
char32_t UpperHalf(std::uint8_t b) {
  if (b < 0xB0) return 0x0410 + (b - 0x80);  // А..Я, а..п
  if (b < 0xE0) return BoxGlyphs[b - 0xB0];
  if (b < 0xF0) return 0x0440 + (b - 0xE0);  // р..я
  return TailGlyphs[b - 0xF0];
}

}  // namespace

char32_t Cp866Glyph(std::uint8_t b) {
  if (b < 32) return LowGlyphs[b];
  if (b == 127) return 0x2302;
  if (b < 128) return b;
  return UpperHalf(b);
}

bool Cp866FromUnicode(char32_t ch, std::uint8_t& byte) {
  if (ch >= 32 && ch < 127) {
    byte = static_cast<std::uint8_t>(ch);
    return true;
  }
  if (ch >= 0x0410 && ch <= 0x043F) {
    byte = static_cast<std::uint8_t>(0x80 + (ch - 0x0410));
    return true;
  }
  if (ch >= 0x0440 && ch <= 0x044F) {
    byte = static_cast<std::uint8_t>(0xE0 + (ch - 0x0440));
    return true;
  }
  // Only the table-backed bytes are searched, since 0xE0 to 0xEF were settled by the range above;
  // U+2502, for one, is found at 0xB3.
  for (int b = 0xB0; b < 0x100; ++b) {
    if (b >= 0xE0 && b < 0xF0) continue;
    if (UpperHalf(static_cast<std::uint8_t>(b)) == ch) {
      byte = static_cast<std::uint8_t>(b);
      return true;
    }
  }
  return false;
}

// The lead byte tells the length and each following byte carries six bits: U+2302 becomes E2 8C
// 82.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

namespace {

// Three bytes are enough because every glyph lies below U+10000; a glyph beyond that would overrun
// Chars in MakeGlyphs.
struct GlyphBytes {
  char Chars[3];
  std::uint8_t Size;
};

std::array<GlyphBytes, 256> MakeGlyphs() {
  std::array<GlyphBytes, 256> g{};
  for (int b = 0; b < 256; ++b) {
    std::string s;
    AppendUtf8(s, Cp866Glyph(static_cast<std::uint8_t>(b)));
    g[b].Size = static_cast<std::uint8_t>(s.size());
    s.copy(g[b].Chars, s.size());
  }
  return g;
}

}  // namespace

void AppendGlyphs(std::string& out, std::string_view cp866) {
  static const std::array<GlyphBytes, 256> glyphs = MakeGlyphs();
  for (char c : cp866) {
    // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
    const GlyphBytes& g = glyphs[static_cast<std::uint8_t>(c)];
    out.append(g.Chars, g.Size);
  }
}

std::string Cp866ToUtf8(const Text& s) {
  std::string out;
  AppendGlyphs(out, s);
  return out;
}

std::string Cp866NameToUtf8(const Text& name) {
  std::string out;
  for (char c : name) {
    auto b = static_cast<std::uint8_t>(c);
    AppendUtf8(out, b < 128 ? char32_t{b} : UpperHalf(b));
  }
  return out;
}

// Control characters are taken first, as Cp866FromUnicode refuses them. Two characters can
// therefore give one byte: U+0001 and the glyph U+263A both give 1.
bool Cp866FromGlyph(char32_t ch, std::uint8_t& byte) {
  if (ch < 32 || ch == 127) {
    byte = static_cast<std::uint8_t>(ch);
    return true;
  }
  if (Cp866FromUnicode(ch, byte)) return true;
  if (ch == 0x2302) {
    byte = 127;
    return true;
  }
  for (int b = 0; b < 32; ++b) {
    if (LowGlyphs[b] == ch) {
      byte = static_cast<std::uint8_t>(b);
      return true;
    }
  }
  return false;
}

Text Utf8ToCp866(const std::string& s) {
  Text out;
  std::size_t i = 0;
  while (i < s.size()) {
    char32_t c = 0;
    // The loop ends only if DecodeUtf8 moves i forward on a malformed sequence too.
    if (!DecodeUtf8(s, i, c)) continue;
    if (c < 32 || c == 127) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    std::uint8_t byte;
    if (Cp866FromUnicode(c, byte)) out.push_back(static_cast<char>(byte));
  }
  return out;
}
