/*
 * Pins down the text helpers at their edges: widths of zero, empty texts, number texts that do not
 * parse, and letters that have no capital here. U and C convert from and to code page 866, so that
 * Cyrillic cases can be written in UTF-8.
 */
#include "text/text_utils.h"

#include <gtest/gtest.h>

#include "text/cp866.h"

namespace {

std::string U(const Text& cp866) { return Cp866ToUtf8(cp866); }
Text C(const std::string& utf8) { return Utf8ToCp866(utf8); }

TEST(TextUtils, FitWidthPadsOrCuts) {
  // The width counts code page 866 bytes, one to a letter, so the cut falls between letters.
  EXPECT_EQ(U(FitWidth(C("Петров"), 4)), "Петр");
  EXPECT_EQ(FitWidth("abc", 5), "abc  ");
  EXPECT_EQ(FitWidth("abc", 3), "abc");
  EXPECT_EQ(FitWidth("abc", 0), "");
  EXPECT_EQ(FitWidth("", 2), "  ");
}

TEST(TextUtils, RepeatChar) {
  EXPECT_EQ(RepeatChar(' ', 25), std::string(25, ' '));
  EXPECT_EQ(RepeatChar('x', 0), "");
  EXPECT_EQ(RepeatChar('-', 255).size(), 255u);
}

TEST(TextUtils, NumToStr) {
  EXPECT_EQ(NumToStr(0), "0");
  EXPECT_EQ(NumToStr(65535), "65535");
  EXPECT_EQ(NumToStr(-5), "-5");
}

TEST(TextUtils, StrToNumTakesOnlyAWholeNumberText) {
  struct Case {
    const char* s;
    std::int32_t v;
  };
  // Leading spaces are allowed, trailing ones are not, and $ starts a hexadecimal number.
  // 2147483648 is one more than 32 signed bits hold, so it gives 0 like other bad text.
  for (const Case& c : {Case{"3", 3}, Case{"   3", 3}, Case{"3 ", 0}, Case{"abc", 0}, Case{"", 0},
                        Case{"   ", 0}, Case{"$A", 10}, Case{"-12", -12}, Case{"7x", 0},
                        Case{"2147483648", 0}}) {
    EXPECT_EQ(StrToNum(c.s), c.v) << '"' << c.s << '"';
  }
}

TEST(TextUtils, UpperTextFoldsLatinAndCyrillicButNotYo) {
  EXPECT_EQ(U(UpperText(C("Иванов ivanov"))), "ИВАНОВ IVANOV");
  EXPECT_EQ(U(UpperText(C("ёлка"))), "ёЛКА");
  EXPECT_EQ(U(UpperText(C("абвгдежзийклмнопрстуфхцчшщъыьэюя"))), "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
  // Everything outside the two alphabets stays, byte for byte.
  for (int b = 0; b < 256; ++b) {
    // The lower-case letters lie in three runs: Latin a to z, then Cyrillic а to п and р to я,
    // which are not adjacent. The letter ё is 241, outside them.
    bool folds = (b >= 97 && b <= 122) || (b >= 160 && b <= 175) || (b >= 224 && b <= 239);
    Text t(1, static_cast<char>(b));
    if (!folds) {
      EXPECT_EQ(UpperText(t), t) << b;
    }
  }
}

}  // namespace
