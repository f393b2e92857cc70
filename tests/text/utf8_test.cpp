/*
 * Checks strict UTF-8 decoding and the conversion to CP866 built around it. The decoding tests run
 * whole strings through one helper that turns each error into -1, so they pin down both the values
 * and how many bytes an error consumes. The later tests cover conversion of whole texts and the
 * mapping between bytes and glyphs.
 */
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/cp866.h"

namespace {

// Every character of s, or -1 for each error, as DecodeUtf8 reads them.
std::vector<long> Decoded(const std::string& s) {
  std::vector<long> out;
  std::size_t pos = 0;
  // Ends only because DecodeUtf8 moves pos forward on errors too.
  while (pos < s.size()) {
    char32_t c = 0;
    out.push_back(DecodeUtf8(s, pos, c) ? static_cast<long>(c) : -1);
  }
  return out;
}

TEST(Utf8, DecodesWellFormedCharactersAtEveryLength) {
  EXPECT_EQ(Decoded("A\x7F"), (std::vector<long>{0x41, 0x7F}));
  EXPECT_EQ(Decoded("\xC2\x80\xDF\xBF\xD0\x81"), (std::vector<long>{0x80, 0x7FF, 0x401}));
  // D7FF and E000 are the neighbours of the surrogate range, which must stay accepted.
  EXPECT_EQ(Decoded("\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF"),
            (std::vector<long>{0x800, 0xD7FF, 0xE000, 0xFFFF}));
  EXPECT_EQ(Decoded("\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"), (std::vector<long>{0x10000, 0x10FFFF}));
}

TEST(Utf8, RefusesWhatIsNotStrictlyUtf8) {
  struct Case {
    const char* What;
    std::string Bytes;
    std::vector<long> Want;
  };
  // A valid but unfinished prefix counts as one error, and the byte that breaks it is read afresh:
  // E2 82 gives one -1, then D0 81 gives 0x401. ED A0 80 gives three, as A0 cannot follow ED.
  // Literals are split where a following letter would be read as part of the hex escape.
  const Case cases[] = {
      {"overlong 2",
       "\xC0\xAF"
       "a",
       {-1, -1, 'a'}},
      {"overlong 2 (C1)", "\xC1\xBF", {-1, -1}},
      {"overlong 3", "\xE0\x80\xAF", {-1, -1, -1}},
      {"overlong 4", "\xF0\x80\x80\xAF", {-1, -1, -1, -1}},
      {"surrogate", "\xED\xA0\x80", {-1, -1, -1}},
      {"above U+10FFFF", "\xF4\x90\x80\x80", {-1, -1, -1, -1}},
      {"F5 lead", "\xF5\x80", {-1, -1}},
      {"stray continuation",
       "\x80"
       "b",
       {-1, 'b'}},
      {"cut short by a letter",
       "\xD0"
       "a",
       {-1, 'a'}},
      {"cut short by a lead", "\xE2\x82\xD0\x81", {-1, 0x401}},
      {"cut short at the end", "a\xF0\x9F\x98", {'a', -1}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decoded(c.Bytes), c.Want) << c.What;
}

TEST(Utf8, TheProgramsTextsStillConvertAndBrokenBytesAreDropped) {
  // The euro sign has no CP866 byte and vanishes, leaving the spaces on both sides of it.
  EXPECT_EQ(Utf8ToCp866("Ёж € x"), "\xF0\xA6  x");
  EXPECT_EQ(Utf8ToCp866("\xC0\xB1"
                        "1\xD0"),
            "1");  // an overlong '1' is no '1'
  EXPECT_EQ(Utf8ToCp866("\t\x7F"), "\t\x7F");
}

TEST(Utf8, EveryGlyphStandsForItsByte) {
  // Getting all 256 bytes back also shows that no two share a glyph.
  for (int b = 0; b < 256; ++b) {
    std::uint8_t back = 0;
    ASSERT_TRUE(Cp866FromGlyph(Cp866Glyph(static_cast<std::uint8_t>(b)), back)) << b;
    EXPECT_EQ(back, b);
    // Control codes must be accepted as plain code points as well as by glyph.
    if (b < 32 || b == 127) {
      ASSERT_TRUE(Cp866FromGlyph(static_cast<char32_t>(b), back));
      EXPECT_EQ(back, b);
    }
  }
  std::uint8_t byte = 0;
  EXPECT_FALSE(Cp866FromGlyph(U'€', byte));
  // A code point is not taken for the byte of equal value.
  EXPECT_FALSE(Cp866FromGlyph(0x80, byte));
}

}  // namespace
