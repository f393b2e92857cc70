/*
 * Checks reading a line from the keyboard, as text with ReadField and as a number with ReadNumber.
 * Each test scripts its keys with KeyScript, makes the reads inside RunDialog, and then compares
 * the values, the final screen or both. The reads of one dialog take their keys in order from the
 * same script, so what one read discards is gone for the next. Text read is in code page 866 and
 * is converted where a case may hold Cyrillic.
 */
#include <gtest/gtest.h>

#include "console/console.h"
#include "support/harness.h"
#include "text/cp866.h"

namespace {

// The limit cuts the value, not the typing: of 25 letters ReadField(20) keeps a to t, and uvwxy is
// used up with its line instead of reaching the second read.
TEST(ReadField, KeepsTheFirstCharactersAndDropsTheRestOfTheLine) {
  Text first, second;
  RunResult r = RunDialog(KeyScript().Line("abcdefghijklmnopqrstuvwxy").Line("  next  "), [&] {
    first = ReadField(20);
    second = ReadField(20);
  });
  EXPECT_EQ(first, "abcdefghijklmnopqrst");
  EXPECT_EQ(second, "  next  ");  // blanks stay
  // The whole line was echoed; Enter went to the next row.
  EXPECT_EQ(Row(r.Final, 1), "abcdefghijklmnopqrstuvwxy");
  // Row leaves out trailing blanks, so the two typed after the word show only in second.
  EXPECT_EQ(Row(r.Final, 2), "  next");
  EXPECT_EQ(r.Final.Row, 3);
  EXPECT_EQ(r.Final.Col, 1);
}

TEST(ReadField, EditsWithBackspaceAndEsc) {
  struct Case {
    const char* name;
    KeyScript keys;
    const char* text;
    const char* shown;
  };
  Case cases[] = {
      {"backspace", KeyScript().Type("abc").Key(8).Type("d").Enter(), "abd", "abd"},
      {"backspace on empty", KeyScript().Key(8).Key(8).Type("x").Enter(), "x", "x"},
      {"esc", KeyScript().Type("hello").Esc().Type("Иван").Enter(), "Иван", "Иван"},
      {"controls not taken", KeyScript().Type("a").Key(1).Key(9).Key(26).Key(31).Type("b").Enter(),
       "ab", "ab"},
      {"special keys dropped whole", KeyScript().Type("a").Special(75).Special(59).Type("b").Enter(),
       "ab", "ab"},
      {"empty", KeyScript().Enter(), "", ""},
  };
  for (const Case& c : cases) {
    Text got;
    RunResult r = RunDialog(c.keys, [&] {
      // The prompt shows that erasing stops where the field began: Backspace on an empty field and
      // Esc must both leave the > standing.
      Write(">");
      got = ReadField(255);
    });
    EXPECT_EQ(Cp866ToUtf8(got), c.text) << c.name;
    EXPECT_EQ(Row(r.Final, 1), std::string(">") + c.shown) << c.name;
  }
}

TEST(ReadField, TakesAtMost126CharactersAndBackspaceCrossesRows) {
  Text got;
  KeyScript keys;
  // Only 126 of the 130 x are taken, although the field would allow 255. Backspace leaves 125 and
  // y makes it 126 again. Behind 70 dashes that fills 10 cells of row 1, all 80 of row 2 and 36 of
  // row 3.
  keys.Type(std::string(130, 'x')).Key(8).Type("y").Enter();
  RunResult r = RunDialog(keys, [&] {
    Write(std::string(70, '-'));
    got = ReadField(255);
  });
  EXPECT_EQ(got, std::string(125, 'x') + "y");
  EXPECT_EQ(Row(r.Final, 1), std::string(70, '-') + std::string(10, 'x'));
  EXPECT_EQ(Row(r.Final, 2), std::string(80, 'x'));
  EXPECT_EQ(Row(r.Final, 3), std::string(35, 'x') + "y");

  // Erasing the whole wrapped line goes back across the row boundary.
  RunResult e = RunDialog(KeyScript().Type(std::string(15, 'q')).Esc().Enter(), [&] {
    Write(std::string(70, '-'));
    got = ReadField(255);
  });
  EXPECT_EQ(got, "");
  // Ten of the 15 letters stood on this row and five on the next, and Esc removed both parts.
  EXPECT_EQ(Row(e.Final, 1), std::string(70, '-'));
  EXPECT_EQ(Row(e.Final, 2), "");
}

// A number is at most one sign, then decimal digits or $ with hexadecimal ones, ended by a blank
// or the line's end. Hexadecimal may fill all 32 bits, so $FFFFFFFF is -1, while decimal must fit
// the signed range. Anything else gives 0 with WellFormed false.
TEST(ReadNumber, FollowsTheNumberGrammar) {
  struct Case {
    const char* typed;
    std::int32_t value;
    bool ok;
  };
  const Case cases[] = {
      {"12 34", 12, true},        {"+7", 7, true},
      {"$1F", 31, true},          {"$a", 10, true},
      {"-$10", -16, true},        {"-2147483648", -2147483647 - 1, true},
      {"2147483647", 2147483647, true},
      {"$FFFFFFFF", -1, true},    {"$0000000000FF", 255, true},
      {"   42   ", 42, true},     {"-0", 0, true},
      {"12abc", 0, false},        {"-", 0, false},
      {"$", 0, false},            {"1.5", 0, false},
      {"2147483648", 0, false},   {"-2147483649", 0, false},
      {"$100000000", 0, false},   {"+-1", 0, false},
      {"abc", 0, false},          {"$G", 0, false},
  };
  for (const Case& c : cases) {
    NumberRead got{};
    RunDialog(KeyScript().Line(c.typed), [&] { got = ReadNumber(); });
    EXPECT_EQ(got.Value, c.value) << c.typed;
    EXPECT_EQ(got.WellFormed, c.ok) << c.typed;
  }
}

TEST(ReadNumber, SkipsBlankLinesAndDiscardsTheRestOfTheLine) {
  NumberRead a{}, b{};
  RunResult r = RunDialog(KeyScript().Enter().Line("   ").Line(" 5 six").Line("7"), [&] {
    a = ReadNumber();
    b = ReadNumber();
  });
  EXPECT_EQ(a.Value, 5);
  EXPECT_TRUE(a.WellFormed);
  EXPECT_EQ(b.Value, 7);
  // Four lines were entered from row 1 on: two blank ones that the first read passed over, the 5
  // and the 7.
  EXPECT_EQ(r.Final.Row, 5);
}

TEST(ReadNumber, TheNumberTextIsAtMost32Characters) {
  NumberRead got{};
  // 31 zeros and a 1, then more digits that belong to the discarded rest.
  RunDialog(KeyScript().Line(std::string(31, '0') + "1" + "999"), [&] { got = ReadNumber(); });
  // Had the three 9s counted, the value would be 1999.
  EXPECT_EQ(got.Value, 1);
  EXPECT_TRUE(got.WellFormed);
}

TEST(ReadNumber, ValuesKeepTheLowBitsOfWhatReceivesThem) {
  struct Case {
    const char* typed;
    std::uint16_t word;
    std::uint8_t byte;
  };
  // A word keeps the value modulo 65536 and a byte modulo 256: 70000 - 65536 = 4464, and 4464 - 17
  // * 256 = 112.
  for (const Case& c : {Case{"70000", 4464, 112}, Case{"-1", 65535, 255}, Case{"300", 300, 44},
                        Case{"65537", 1, 1}}) {
    NumberRead got{};
    RunDialog(KeyScript().Line(c.typed), [&] { got = ReadNumber(); });
    EXPECT_EQ(static_cast<std::uint16_t>(got.Value), c.word) << c.typed;
    EXPECT_EQ(static_cast<std::uint8_t>(got.Value), c.byte) << c.typed;
  }
}

TEST(LineInput, EndOfInputReturnsAtOnce) {
  // Both results start with values that the reads must replace.
  Text field = "unset";
  NumberRead n{1, true};
  RunResult r = RunDialog(KeyScript().Type("half"), [&] {
    // No Enter follows the four letters, so input ends inside this read, which still returns them.
    // ReadNumber then finds nothing and reports 0, not well formed.
    field = ReadField(10);
    n = ReadNumber();
    EXPECT_TRUE(InputEnded());
  });
  EXPECT_TRUE(r.RanOut);
  EXPECT_EQ(field, "half");
  EXPECT_EQ(n.Value, 0);
  EXPECT_FALSE(n.WellFormed);
}

}  // namespace
