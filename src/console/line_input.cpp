#include "console/line_input.h"

#include "console/console.h"
#include "console/key_codes.h"
#include "text/number_text.h"

namespace {

// Moves the cursor back over the last character typed, across the start of
// a row, and blanks its cell.
void EraseLast() {
  CursorPos at = GetCursor();
  if (at.Col > 1) {
    --at.Col;
  } else if (at.Row > 1) {
    --at.Row;
    at.Col = ScreenCols;
  }
  SetCursor(at.Col, at.Row);
  // The cell is never the bottom-right one (the cursor was behind it), so
  // writing it cannot scroll.
  WriteChar(' ');
  SetCursor(at.Col, at.Row);
}

void EraseTyped(Text& line, std::size_t count) {
  for (std::size_t i = 0; i < count && !line.empty(); ++i) {
    line.pop_back();
    EraseLast();
  }
}

// One line from the keyboard, echoed. Special keys (KeySpecial and a second
// code) are dropped whole: an arrow key must not type the letter of its
// second code.
Text ReadLine() {
  Text line;
  for (;;) {
    std::uint8_t k = ReadKey();
    if (InputEnded()) return line;
    if (k == KeyEnter) {
      WriteLine();
      return line;
    }
    if (k == KeySpecial) {
      ReadKey();
      continue;
    }
    if (k == KeyBackspace) {
      EraseTyped(line, 1);
    } else if (k == KeyEsc) {
      EraseTyped(line, line.size());
    } else if (k >= 32 && line.size() < static_cast<std::size_t>(MaxLineLength)) {
      line.push_back(static_cast<char>(k));
      WriteChar(k);
    }
  }
}

}  // namespace

Text ReadField(int max) {
  Text line = ReadLine();
  if (max < 0) max = 0;
  if (line.size() > static_cast<std::size_t>(max)) line.resize(static_cast<std::size_t>(max));
  return line;
}

NumberRead ReadNumber() {
  for (;;) {
    Text line = ReadLine();
    if (InputEnded()) return {0, false};
    std::size_t i = 0;
    while (i < line.size() && static_cast<std::uint8_t>(line[i]) <= 32) ++i;
    if (i == line.size()) continue;  // blank line: the user types another
    std::size_t end = i;
    while (end < line.size() && static_cast<std::uint8_t>(line[end]) > 32 && end - i < 32) ++end;
    std::int32_t value = 0;
    if (ParseNumberText(line.substr(i, end - i), value)) return {value, true};
    return {0, false};
  }
}
