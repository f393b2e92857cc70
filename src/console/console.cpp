/*
 * Joins one bound device to one screen model, both shared by the whole program. Writing changes
 * only the model; the device shows it when a key is read or the console stops. StartConsole must
 * therefore come before any key is read.
 */
#include "console/console.h"

#include "console/key_codes.h"
#include "os/stop_request.h"

namespace {

ConsoleDevice* device = nullptr;
ScreenModel screen;
bool inputEnded = false;

bool ConsoleStop() { return inputEnded || (device != nullptr && device->StopRequested()); }

}  // namespace

void StartConsole(ConsoleDevice& d) {
  device = &d;
  inputEnded = false;
  ModelClear(screen);
  SetStopHook(&ConsoleStop);
}

void StopConsole() {
  // Shows what was written after the last key wait, which so far is only in the model.
  if (device != nullptr) device->Show(screen);
  device = nullptr;
  SetStopHook(nullptr);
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

std::uint8_t ReadKey() { return ReadKey(WhileWaiting{nullptr, nullptr}); }

std::uint8_t ReadKey(WhileWaiting work) {
  if (!inputEnded) device->Show(screen);
  if (work.Run != nullptr) work.Run(work.Context);
  if (inputEnded) return KeyEsc;
  std::uint8_t code = 0;
  if (!device->NextKey(code)) {
    // Stays set until the next StartConsole, so later reads skip the device and ConsoleStop
    // answers true.
    inputEnded = true;
    return KeyEsc;
  }
  return code;
}

bool InputEnded() { return inputEnded; }

void Write(const Text& s) {
  for (char c : s) ModelPut(screen, static_cast<std::uint8_t>(c));
}

void WriteChar(std::uint8_t ch) { ModelPut(screen, ch); }

void WriteLine() { ModelLineEnd(screen); }
