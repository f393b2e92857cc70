/*
 * Feeds hand-made Windows key records to WindowsKeyCodes and compares the full list of codes it
 * gives. A table row holds the pressed flag, the repeat count, the key code and one UTF-16 unit,
 * then the codes expected. Characters are expected as code page 866 bytes, so u'ж' gives 0xA6,
 * while keys such as the arrows and F1 give a 0 and then a second code. An empty list means the
 * record must be dropped.
 */
#include "console/windows_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A held key repeats its whole sequence, not just its last code: Down with a count of 2 gives 0,
// 80, 0, 80. A count of 0 is expected to act as 1.
struct WindowsKeyCase {
  const char* What;
  WindowsKey Key;
  std::vector<int> Codes;
};

// Key records as the Windows console (and Wine's) gives them, and the codes
// the terminal's key decoder gives for the same keys.
const WindowsKeyCase Cases[] = {
    {"a letter", {true, 1, 0x41, u'a'}, {'a'}},
    {"a held letter repeats", {true, 3, 0x41, u'A'}, {'A', 'A', 'A'}},
    {"key-up gives nothing", {false, 1, 0x41, u'a'}, {}},
    {"Cyrillic comes with no key code", {true, 1, 0, u'ж'}, {0xA6}},
    {"Ё", {true, 1, 0, u'Ё'}, {0xF0}},
    {"a character code page 866 lacks", {true, 1, 0, u'€'}, {}},
    {"half of a surrogate pair", {true, 1, 0, char16_t{0xD83D}}, {}},
    {"Enter", {true, 1, 0x0D, u'\r'}, {13}},
    {"Ctrl+Enter types a line feed", {true, 1, 0x0D, u'\n'}, {13}},
    {"Ctrl+J", {true, 1, 0x4A, u'\n'}, {13}},
    {"Backspace", {true, 1, 0x08, u'\b'}, {8}},
    {"Ctrl+Backspace", {true, 1, 0x08, char16_t{127}}, {8}},
    {"Esc with no character, as under Wine", {true, 1, 0x1B, 0}, {27}},
    {"Esc", {true, 1, 0x1B, u'\x1b'}, {27}},
    {"Tab", {true, 1, 0x09, u'\t'}, {9}},
    {"Ctrl+A", {true, 1, 0x41, char16_t{1}}, {1}},
    {"Ctrl+Space gives a 0, which is dropped", {true, 1, 0x20, 0}, {}},
    {"lone Shift", {true, 1, 0x10, 0}, {}},
    {"lone Ctrl", {true, 1, 0x11, 0}, {}},
    {"lone Alt", {true, 1, 0x12, 0}, {}},
    {"Alt released after a code on the keypad types its character", {false, 1, 0x12, u'ж'}, {0xA6}},
    {"Alt released alone", {false, 1, 0x12, 0}, {}},
    {"F1", {true, 1, 0x70, 0}, {0, 59}},
    {"F10", {true, 1, 0x79, 0}, {0, 68}},
    {"F11", {true, 1, 0x7A, 0}, {0, 133}},
    {"F12", {true, 1, 0x7B, 0}, {0, 134}},
    {"Home", {true, 1, 0x24, 0}, {0, 71}},
    {"Up", {true, 1, 0x26, 0}, {0, 72}},
    {"PgUp", {true, 1, 0x21, 0}, {0, 73}},
    {"Left", {true, 1, 0x25, 0}, {0, 75}},
    {"Right", {true, 1, 0x27, 0}, {0, 77}},
    {"End", {true, 1, 0x23, 0}, {0, 79}},
    {"Down", {true, 1, 0x28, 0}, {0, 80}},
    {"PgDn", {true, 1, 0x22, 0}, {0, 81}},
    {"Insert", {true, 1, 0x2D, 0}, {0, 82}},
    {"Delete, whatever character comes with it", {true, 1, 0x2E, char16_t{127}}, {0, 83}},
    {"a held arrow", {true, 2, 0x28, 0}, {0, 80, 0, 80}},
    {"a record of no repeats is one press", {true, 0, 0x41, u'q'}, {'q'}},
    {"a keypad digit with Num Lock", {true, 1, 0x61, u'1'}, {'1'}},
};

TEST(WindowsKeys, GiveTheCodesOfTheTerminalsKeyDecoder) {
  for (const WindowsKeyCase& c : Cases) {
    // A fresh list for each row keeps the codes of one key out of the next comparison.
    KeyCodes out;
    WindowsKeyCodes(c.Key, out);
    // All rows share this check, so What is needed to tell which one failed.
    EXPECT_EQ(std::vector<int>(out.begin(), out.end()), c.Codes) << c.What;
  }
}

}  // namespace
