#pragma once
#include <cstdint>

#include "console/console_device.h"
#include "console/line_input.h"
#include "text/text.h"

// The console services every command uses. Output goes to the screen model;
// keys come from the bound device. Line input (ReadField, ReadNumber) is
// built on them in line_input.h.

void StartConsole(ConsoleDevice& device);
void StopConsole();
const ScreenModel& Screen();

void ClearScreen();
struct CursorPos {
  int Col;
  int Row;
};
CursorPos GetCursor();
void SetCursor(int col, int row);  // off the screen: the cursor stays

bool KeyWaiting();
std::uint8_t ReadKey();
// Work for the time a key is waited for: work that the key does not change,
// done while the user reads the screen.
struct WhileWaiting {
  void (*Run)(void* context);
  void* Context;
};
// The same, running work once the screen is shown, before the wait (and
// when input has ended, all the same).
std::uint8_t ReadKey(WhileWaiting work);
// True once the device has no more input. Every read then answers at once
// (ReadKey gives Esc, line input ends), so each dialogue runs out to the
// menu, which ends the program; commands test it before storing an answer.
bool InputEnded();
// While a console is bound, StopRequested (os/stop_request.h) is also true
// when the device was asked to stop, or input has ended.

// Screen output.
void Write(const Text& s);
void WriteChar(std::uint8_t ch);
void WriteLine();
