#include "exchange/csv_cells.h"

#include <cstdio>
#include <cstring>

#include "text/cp866.h"
#include "text/utf8.h"

namespace {

std::string CharName(char32_t c) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  std::string s;
  if (c >= 32) {
    s = "«";
    AppendUtf8(s, c);
    s += "» ";
  }
  return s + "(" + code + ")";
}

// The byte of each character below U+0800 (ASCII, Cyrillic and most signs
// of the file), or -1 when it has none or is a line break (which a text
// holds as its glyph): looked up, not searched, since a file has many.
struct ByteOfChar {
  std::int16_t Byte[0x800];
  ByteOfChar() {
    for (char32_t c = 0; c < 0x800; ++c) {
      std::uint8_t b = 0;
      bool usable = Cp866FromGlyph(c, b) && c != '\n' && c != '\r';
      Byte[c] = usable ? b : -1;
    }
  }
};

// Made on the first import, not at every start of the program.
const ByteOfChar& CommonBytes() {
  static const ByteOfChar table;
  return table;
}

// The byte of any other character, or -1 and why it has none.
int RareCharByte(char32_t c, std::string& problem) {
  std::uint8_t byte = 0;
  if (c == '\n' || c == '\r') {
    problem = "перевод строки внутри ячейки";
  } else if (!Cp866FromGlyph(c, byte)) {
    problem = "знака " + CharName(c) + " нет в коде 866";
  } else {
    return byte;
  }
  return -1;
}

}  // namespace

std::string Shown(std::string_view cell, bool cp866) {
  constexpr std::size_t MaxShown = 40;
  std::string s = cp866 ? Cp866ToUtf8(std::string(cell.substr(0, MaxShown))) : std::string(cell);
  bool cut = cp866 && cell.size() > MaxShown;
  if (!cp866 && s.size() > MaxShown * 2) {
    std::size_t end = MaxShown * 2;
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
    s.resize(end);
    cut = true;
  }
  if (cut) s += "…";
  return "«" + s + "»";
}

bool CellText(std::string_view cell, bool cp866, std::uint8_t* chars, std::size_t capacity,
              std::uint8_t& length, std::string& problem) {
  const ByteOfChar& common = CommonBytes();
  std::size_t count = 0;
  std::size_t pos = 0;
  while (pos < cell.size()) {
    int byte = -1;
    if (cp866) {
      // Every byte as it stands, line breaks in a quoted cell included: the
      // file's own export writes a text's bytes 10 and 13 so.
      byte = static_cast<std::uint8_t>(cell[pos++]);
    } else {
      char32_t c = 0;
      if (!DecodeUtf8(cell, pos, c)) {
        problem = "не UTF-8";
        return false;
      }
      byte = c < 0x800 ? common.Byte[c] : -1;
      if (byte < 0) byte = RareCharByte(c, problem);
    }
    if (byte < 0) return false;
    if (count < capacity) chars[count] = static_cast<std::uint8_t>(byte);
    ++count;
  }
  if (count > capacity) {
    std::memset(chars, 0, capacity);
    problem = "длиннее " + std::to_string(capacity) + " знаков (" + std::to_string(count) + ")";
    return false;
  }
  length = static_cast<std::uint8_t>(count);
  return true;
}

bool ValidUtf8(std::string_view s) {
  std::size_t pos = 0;
  char32_t c = 0;
  while (pos < s.size())
    if (!DecodeUtf8(s, pos, c)) return false;
  return true;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool CellNumber(std::string_view cell, unsigned limit, bool& empty, unsigned& value) {
  cell = Trimmed(cell);
  empty = cell.empty();
  value = 0;
  if (cell.size() > 6) return false;
  for (char c : cell) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value <= limit;
}
