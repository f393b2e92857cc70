#include "console/terminal_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// Bytes as the terminal sends them; between two chunks, and after the last,
// the escape delay runs out with nothing more arriving.
struct KeyCase {
  std::vector<std::string> Chunks;
  std::vector<int> Codes;
};

std::vector<int> Decode(const std::vector<std::string>& chunks) {
  KeyDecoder d;
  KeyCodes out;
  for (const std::string& chunk : chunks) {
    for (char c : chunk) DecoderFeed(d, static_cast<std::uint8_t>(c), out);
    DecoderTimeout(d, out);
    EXPECT_FALSE(DecoderPending(d));
  }
  return std::vector<int>(out.begin(), out.end());
}

std::string Printable(const std::vector<std::string>& chunks) {
  std::string s;
  for (const std::string& chunk : chunks) {
    if (!s.empty()) s += " | ";
    for (unsigned char c : chunk) {
      if (c >= 33 && c < 127) {
        s += static_cast<char>(c);
      } else {
        char hex[8];
        std::snprintf(hex, sizeof hex, "<%02X>", c);
        s += hex;
      }
    }
  }
  return s;
}

const KeyCase Cases[] = {
    // Characters: ASCII as it is, other UTF-8 as its code page 866 code.
    {{"aZ0 ~"}, {'a', 'Z', '0', ' ', '~'}},
    {{"жЁн"}, {0xA6, 0xF0, 0xAD}},
    {{"a€b😀c"}, {'a', 'b', 'c'}},  // characters code page 866 lacks
    {{"\xC2\xA0"}, {0xFF}},
    {{"\xC2\x9B"}, {}},  // a C1 control as UTF-8 is no key
    // Control keys.
    {{"\r\n"}, {13, 13}},
    {{"\x7F\x08\t"}, {8, 8, 9}},
    {{"\x01\x1A\x1F"}, {1, 26, 31}},
    {{std::string("\0a", 2)}, {'a'}},  // a lone 0 would start a special key
    // Esc alone, decided by the delay; Esc with a key at once is Alt, ignored.
    {{"\x1B"}, {27}},
    {{"\x1B", "\x1B"}, {27, 27}},
    {{"\x1B\x1B"}, {27}},
    {{"\x1Bx"}, {'x'}},
    {{"\x1Bж"}, {0xA6}},
    {{"\x1B\r"}, {13}},
    {{"\x1B\x1B[A"}, {0, 72}},
    // xterm and tmux cursor keys, normal and application mode.
    {{"\x1B[A\x1B[B\x1B[C\x1B[D\x1B[H\x1B[F"}, {0, 72, 0, 80, 0, 77, 0, 75, 0, 71, 0, 79}},
    {{"\x1BOA\x1BOB\x1BOC\x1BOD\x1BOH\x1BOF"}, {0, 72, 0, 80, 0, 77, 0, 75, 0, 71, 0, 79}},
    // Function keys.
    {{"\x1BOP\x1BOQ\x1BOR\x1BOS"}, {0, 59, 0, 60, 0, 61, 0, 62}},
    {{"\x1B[11~\x1B[12~\x1B[13~\x1B[14~\x1B[15~"}, {0, 59, 0, 60, 0, 61, 0, 62, 0, 63}},
    {{"\x1B[17~\x1B[18~\x1B[19~\x1B[20~\x1B[21~"}, {0, 64, 0, 65, 0, 66, 0, 67, 0, 68}},
    {{"\x1B[23~\x1B[24~"}, {0, 133, 0, 134}},
    {{"\x1B[[A\x1B[[B\x1B[[C\x1B[[D\x1B[[E"},
     {0, 59, 0, 60, 0, 61, 0, 62, 0, 63}},  // Linux console
    // Editing keys, with the vt220 and rxvt numbers for Home and End.
    {{"\x1B[1~\x1B[2~\x1B[3~\x1B[4~\x1B[5~\x1B[6~"}, {0, 71, 0, 82, 0, 83, 0, 79, 0, 73, 0, 81}},
    {{"\x1B[7~\x1B[8~"}, {0, 71, 0, 79}},
    // Modifiers are ignored.
    {{"\x1B[1;5A\x1B[1;2P\x1B[5;5~\x1B[15;2~\x1BO2P\x1B[3$\x1B[2^"},
     {0, 72, 0, 59, 0, 73, 0, 63, 0, 59, 0, 83, 0, 82}},
    // The keypad in application mode gives the characters on its keys.
    {{"\x1BOM\x1BOq\x1BOk\x1BOp\x1BOy"}, {13, '1', '+', '0', '9'}},
    // Unknown sequences are dropped whole: the key after them is intact.
    {{"\x1B[99~a\x1B[Zb\x1B[<0;10;5Mc\x1B[200~d\x1B[?1;2ce\x1B[[Zf\x1BOzg"},
     {'a', 'b', 'c', 'd', 'e', 'f', 'g'}},
    {{"\x1B[" + std::string(40, '1') + "~a"}, {'a'}},
    // The tilde table's last number and the first past its end.
    {{"\x1B[24~\x1B[25~a\x1B[25;5~b"}, {0, 134, 'a', 'b'}},
    // Mouse reports in the oldest form, Esc [ M and three bytes of any value.
    {{"\x1B[M !!a\x1B[M#\xFF\xC3"
      "b"},
     {'a', 'b'}},
    {{"\x1B[M\x1B[A\x1B[A"}, {0, 72}},
    {{"\x1B[M ", "!a"}, {'!', 'a'}},
    {{"\x1B[1:5A"
      "a"},
     {'a'}},
    // A control byte cuts a sequence short and counts as a key itself.
    {{"\x1B[1\r"}, {13}},
    {{"\x1B[1\x1B[B"}, {0, 80}},
    {{"\x1BO\x7F"}, {8}},
    {{"\x1B[[\t"}, {9}},
    // A sequence broken off by the delay is dropped; what follows is typed.
    {{"\x1B", "[A"}, {27, '[', 'A'}},
    {{"\x1B[", "A"}, {'A'}},
    {{"\x1B[1;", "5A"}, {'5', 'A'}},
    // Malformed UTF-8 is dropped; the byte that broke it starts afresh.
    {{"\xD0"
      "a"},
     {'a'}},
    {{"\xD0\x1B[A"}, {0, 72}},
    {{"\xC0\xAF\xC1\xBF"}, {}},      // overlong
    {{"\xE0\x80\xAF"}, {}},          // overlong
    {{"\xED\xA0\x80"}, {}},          // a surrogate
    {{"\xF4\x90\x80\x80"}, {}},      // above U+10FFFF
    {{"\x80\xBF\xF5\xF8\xFF"}, {}},  // no character starts so
    {{"\xD0\xB6\xB6"}, {0xA6}},      // a stray continuation
    {{"\xD0", "\xB6"}, {}},          // cut by the delay
};

TEST(KeyDecoder, TurnsTerminalBytesIntoKeyCodes) {
  for (const KeyCase& c : Cases) {
    EXPECT_EQ(Decode(c.Chunks), c.Codes) << Printable(c.Chunks);
  }
}

TEST(KeyDecoder, HoldsAnUnfinishedKeyUntilItEndsOrTheDelayRunsOut) {
  KeyDecoder d;
  KeyCodes out;
  for (char c : std::string("\x1B[1;5")) {
    DecoderFeed(d, static_cast<std::uint8_t>(c), out);
    EXPECT_TRUE(DecoderPending(d));
  }
  DecoderFeed(d, 'B', out);
  EXPECT_FALSE(DecoderPending(d));
  EXPECT_EQ(out, (KeyCodes{0, 80}));
  DecoderFeed(d, 0xD0, out);
  EXPECT_TRUE(DecoderPending(d));
  DecoderFeed(d, 0xB6, out);
  EXPECT_FALSE(DecoderPending(d));
  EXPECT_EQ(out, (KeyCodes{0, 80, 0xA6}));
  DecoderTimeout(d, out);  // nothing held: the delay changes nothing
  EXPECT_EQ(out.size(), 3u);
}

// Whatever arrives, the codes are well formed: a 0 always comes with one of
// the second codes, and no raw line feed, delete or unfinished Esc leaks out.
TEST(KeyDecoder, GivesOnlyWellFormedCodesForAnyBytes) {
  const std::vector<int> seconds = {59,  60, 61, 62, 63, 64, 65, 66, 67, 68, 133,
                                    134, 71, 72, 73, 75, 77, 79, 80, 81, 82, 83};
  // Bytes biased towards the ones that start or continue keys.
  const std::string alphabet = std::string("\x1B\x1B\x1B[[O;~1235AHMPz\r\n\x7F\x00", 21) +
                               "\xC2\xD0\xE0\xED\xF0\xF4\x80\x9F\xA0\xBF\xFF";
  std::mt19937 rng(866);
  KeyDecoder d;
  KeyCodes out;
  std::size_t escapes = 0;
  for (int i = 0; i < 200000; ++i) {
    if (rng() % 16 == 0) {
      std::size_t before = out.size();
      bool lone = d.State == DecoderState::Escape;
      DecoderTimeout(d, out);
      ASSERT_FALSE(DecoderPending(d));
      escapes += out.size() - before;
      ASSERT_EQ(out.size() - before, lone ? 1u : 0u);
    } else {
      std::uint8_t b = rng() % 4 == 0
                           ? static_cast<std::uint8_t>(rng())
                           : static_cast<std::uint8_t>(alphabet[rng() % alphabet.size()]);
      DecoderFeed(d, b, out);
    }
  }
  std::size_t escCodes = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == 0) {
      ASSERT_LT(i + 1, out.size());
      ASSERT_NE(std::find(seconds.begin(), seconds.end(), out[i + 1]), seconds.end())
          << int(out[i + 1]);
      ++i;
    } else {
      ASSERT_NE(out[i], 10);
      ASSERT_NE(out[i], 127);
      if (out[i] == 27) ++escCodes;
    }
  }
  EXPECT_EQ(escCodes, escapes);  // an Esc key only ever comes from the delay
  EXPECT_GT(escapes, 0u);
}

TEST(EscapeDelay, IsTheEnvironmentsWhenItIsANumber) {
  EXPECT_EQ(EscapeDelayMs(nullptr), 25);
  EXPECT_EQ(EscapeDelayMs(""), 25);
  EXPECT_EQ(EscapeDelayMs("0"), 0);
  EXPECT_EQ(EscapeDelayMs("100"), 100);
  EXPECT_EQ(EscapeDelayMs("abc"), 25);
  EXPECT_EQ(EscapeDelayMs("10ms"), 25);
  EXPECT_EQ(EscapeDelayMs("-5"), 25);
  EXPECT_EQ(EscapeDelayMs("999999999999"), 60000);
}

}  // namespace
