/*
 * Turns code page 866 text into UTF-8 by copying ready-made byte sequences from a table that the
 * first call builds.
 */
#include "exchange/utf8_glyphs.h"

#include <array>
#include <cstdint>

#include "text/cp866.h"

namespace {

// Chars has no closing NUL; only Size tells where the glyph ends. A glyph longer than three bytes
// would not fit.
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
    const GlyphBytes& g = glyphs[static_cast<std::uint8_t>(c)];
    out.append(g.Chars, g.Size);
  }
}
