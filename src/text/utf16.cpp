/*
 * Walks the bytes one unit at a time, joins surrogate pairs and hands each code point to
 * AppendUtf8. On failure, utf8 keeps what came before badAt.
 */
#include "text/utf16.h"

#include <cstdint>

#include "text/cp866.h"

bool Utf16ToUtf8(std::string_view bytes, bool bigEndian, std::string& utf8, std::size_t& badAt) {
  utf8.clear();
  utf8.reserve(bytes.size());
  auto unit = [&](std::size_t at) {
    auto a = static_cast<std::uint8_t>(bytes[at]), b = static_cast<std::uint8_t>(bytes[at + 1]);
    return static_cast<char32_t>(bigEndian ? a << 8 | b : b << 8 | a);
  };
  std::size_t at = 0;
  for (; at + 1 < bytes.size(); at += 2) {
    char32_t u = unit(at);
    if (u >= 0xD800 && u <= 0xDBFF && at + 3 < bytes.size()) {
      char32_t low = unit(at + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        AppendUtf8(utf8, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        at += 2;
        continue;
      }
    }
    if (u >= 0xD800 && u <= 0xDFFF) {
      badAt = at;
      return false;
    }
    AppendUtf8(utf8, u);
  }
  if (at < bytes.size()) {
    badAt = at;
    return false;
  }
  return true;
}
