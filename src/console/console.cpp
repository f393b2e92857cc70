#include "console/console.h"

#include "console/number_text.h"

namespace {

ConsoleDevice* device = nullptr;
ScreenModel screen;
bool inputEnded = false;

constexpr std::uint8_t KeyEnter = 13;
constexpr std::uint8_t KeyEsc = 27;
constexpr std::uint8_t KeyBackspace = 8;

void StepBack() {
  if (screen.Col > 1) {
    --screen.Col;
  } else if (screen.Row > 1) {
    --screen.Row;
    screen.Col = ScreenCols;
  }
}

void EraseTyped(Text& line, std::size_t count) {
  for (std::size_t i = 0; i < count && !line.empty(); ++i) {
    line.pop_back();
    StepBack();
    screen.Cells[screen.Row - 1][screen.Col - 1] = ' ';
  }
}

// One line from the keyboard, echoed. Special keys (0 and a second code) are
// dropped whole: an arrow key must not type the letter of its second code.
Text ReadLine() {
  Text line;
  for (;;) {
    std::uint8_t k = ReadKey();
    if (inputEnded) return line;
    if (k == KeyEnter) {
      ModelLineEnd(screen);
      return line;
    }
    if (k == 0) {
      ReadKey();
      continue;
    }
    if (k == KeyBackspace) {
      EraseTyped(line, 1);
    } else if (k == KeyEsc) {
      EraseTyped(line, line.size());
    } else if (k >= 32 && line.size() < static_cast<std::size_t>(MaxLineLength)) {
      line.push_back(static_cast<char>(k));
      ModelPut(screen, k);
    }
  }
}

}  // namespace

void StartConsole(ConsoleDevice& d) {
  device = &d;
  inputEnded = false;
  ModelClear(screen);
}

void StopConsole() {
  if (device != nullptr) device->Show(screen);
  device = nullptr;
}

const ScreenModel& Screen() { return screen; }

void ClearScreen() { ModelClear(screen); }

CursorPos GetCursor() { return {screen.Col, screen.Row}; }

void SetCursor(int col, int row) {
  if (col < 1 || col > ScreenCols || row < 1 || row > ScreenRows) return;
  screen.Col = col;
  screen.Row = row;
}

bool KeyWaiting() {
  if (inputEnded) return true;
  return device->KeyReady();
}

std::uint8_t ReadKey() {
  if (inputEnded) return KeyEsc;
  device->Show(screen);
  std::uint8_t code = 0;
  if (!device->NextKey(code)) {
    inputEnded = true;
    return KeyEsc;
  }
  return code;
}

bool InputEnded() { return inputEnded; }

bool StopRequested() {
  if (inputEnded) return true;
  return device != nullptr && device->StopRequested();
}

Text ReadField(int max) {
  Text line = ReadLine();
  if (max < 0) max = 0;
  if (line.size() > static_cast<std::size_t>(max)) line.resize(static_cast<std::size_t>(max));
  return line;
}

NumberRead ReadNumber() {
  for (;;) {
    Text line = ReadLine();
    if (inputEnded) return {0, false};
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

void Write(const Text& s) {
  for (char c : s) ModelPut(screen, static_cast<std::uint8_t>(c));
}

void WriteChar(std::uint8_t ch) { ModelPut(screen, ch); }

void WriteNumber(std::int64_t n) { Write(std::to_string(n)); }

void WriteLine() { ModelLineEnd(screen); }
