/*
 * Checks the code page 866 table in both directions: byte to glyph, typed character to byte, and
 * whole texts and file names to and from UTF-8.
 */
#include "text/cp866.h"

#include <set>

#include <gtest/gtest.h>

namespace {

TEST(Cp866, EveryByteHasItsOwnVisibleGlyph) {
  std::set<char32_t> seen;
  for (int b = 0; b < 256; ++b) {
    char32_t g = Cp866Glyph(static_cast<std::uint8_t>(b));
    // Rules out the control ranges, below 0x20 and from 0x7F to 0x9F, which a terminal would not
    // draw.
    EXPECT_TRUE(g >= 0x20 && g != 0x7F && !(g >= 0x80 && g < 0xA0)) << "byte " << b;
    seen.insert(g);
  }
  // The set drops duplicates, so 256 entries mean that no two bytes share a glyph.
  EXPECT_EQ(seen.size(), 256u);
  EXPECT_EQ(Cp866Glyph(0xB3), U'│');
  EXPECT_EQ(Cp866Glyph(0xC4), U'─');
  EXPECT_EQ(Cp866Glyph(0xC5), U'┼');
  EXPECT_EQ(Cp866Glyph(0x8D), U'Н');
  EXPECT_EQ(Cp866Glyph(0xAD), U'н');
  EXPECT_EQ(Cp866Glyph(0xF1), U'ё');
}

TEST(Cp866, TypedCharactersMapBackToTheirBytes) {
  for (int b = 32; b < 256; ++b) {
    if (b == 127) continue;
    std::uint8_t back = 0;
    ASSERT_TRUE(Cp866FromUnicode(Cp866Glyph(static_cast<std::uint8_t>(b)), back)) << b;
    EXPECT_EQ(back, b);
  }
  std::uint8_t byte = 0;
  EXPECT_FALSE(Cp866FromUnicode(U'€', byte));
  EXPECT_FALSE(Cp866FromUnicode(U'☺', byte));  // the glyph of byte 1 is for showing only
  // The euro sign has no byte and is dropped, while the spaces on both sides of it stay.
  EXPECT_EQ(Utf8ToCp866("Ёж € x"), "\xF0\xA6  x");
}

TEST(Cp866, ScreenTextIsEachBytesGlyphInUtf8) {
  Text all;
  std::string glyphs;
  for (int b = 0; b < 256; ++b) {
    all.push_back(static_cast<char>(b));
    AppendUtf8(glyphs, Cp866Glyph(static_cast<std::uint8_t>(b)));
  }
  EXPECT_EQ(Cp866ToUtf8(all), glyphs);
  EXPECT_EQ(Cp866ToUtf8(Utf8ToCp866("Ёж │x")), "Ёж │x");
  std::string out = "a";
  // The length is given because the text starts with a zero byte, where a plain C string would
  // end.
  AppendGlyphs(out, std::string_view("\0\x7F", 2));
  EXPECT_EQ(out, "a␀⌂");
}

TEST(Cp866, FileNamesAreUtf8ForTheSystem) {
  EXPECT_EQ(Cp866NameToUtf8(Utf8ToCp866("отчёт.txt")), "отчёт.txt");
  EXPECT_EQ(Cp866NameToUtf8("qorvan.dat"), "qorvan.dat");
}

}  // namespace
