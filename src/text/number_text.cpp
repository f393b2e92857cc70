/*
 * Parses signed decimal or $-prefixed hexadecimal text in one pass, storing value only on success,
 * so a refused text leaves the caller's variable as it was.
 */
#include "text/number_text.h"

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

bool ParseNumberText(const Text& s, std::int32_t& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  if (i < s.size() && s[i] == '$') {
    ++i;
    if (i == s.size()) return false;
    std::uint64_t bits = 0;
    for (; i < s.size(); ++i) {
      int d = HexDigit(s[i]);
      if (d < 0) return false;
      bits = bits * 16 + static_cast<std::uint64_t>(d);
      // Tested after each digit, so bits cannot wrap however long the text is, and leading zeros
      // cost nothing.
      if (bits > 0xFFFFFFFFu) return false;
    }
    std::uint32_t pattern = static_cast<std::uint32_t>(bits);
    // Unsigned negation wraps without overflow: -$1 becomes 0xFFFFFFFF, stored as -1, and
    // -$FFFFFFFF gives 1.
    if (negative) pattern = 0u - pattern;
    value = static_cast<std::int32_t>(pattern);
    return true;
  }
  if (i == s.size()) return false;
  std::uint64_t magnitude = 0;
  // The negative side reaches one further, so -2147483648 is accepted and 2147483648 is not.
  const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(s[i] - '0');
    if (magnitude > limit) return false;
  }
  value = negative ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(magnitude))
                   : static_cast<std::int32_t>(magnitude);
  return true;
}
