// The Windows console back end behind the same interface as the curses one
// (console/terminal_device.h). It draws into a screen buffer of its own, so
// that the user's buffer, its modes and code pages come back as they were.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "console/final_screen.h"
#include "console/terminal_device.h"
#include "console/windows_keys.h"
#include "platform/windows/windows_command_line.h"
#include "text/cp866.h"

namespace {

// Set by the control handler, which Windows runs on a thread of its own.
std::atomic<bool> stopRequested{false};
HANDLE stopEvent = nullptr;  // set with it, to wake a wait for input
HANDLE doneEvent = nullptr;  // set once the console is put back

// Ctrl+C, Ctrl+Break and a closing window end the program the way a
// termination signal does on Linux: input ends and the program runs out to
// its normal end. Windows ends the process once the handler of a closing
// window returns, so that one waits for the program to finish first.
BOOL WINAPI OnControl(DWORD event) {
  stopRequested = true;
  SetEvent(stopEvent);
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
    WaitForSingleObject(doneEvent, 4500);  // Windows waits 5 seconds at most
  }
  return TRUE;
}

struct WindowsConsole final : ConsoleDevice {
  HANDLE In = INVALID_HANDLE_VALUE;
  HANDLE UserOut = INVALID_HANDLE_VALUE;  // the user's screen buffer
  HANDLE Out = INVALID_HANDLE_VALUE;      // ours
  DWORD UserInMode = 0;
  UINT UserInCp = 0;
  UINT UserOutCp = 0;
  CONSOLE_CURSOR_INFO UserCursor = {};
  WORD Colours = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;
  std::deque<std::uint8_t> Codes;
  bool Ended = false;
  bool Open = false;
  ScreenModel Last = {};
  bool Drawn = false;

  bool KeyReady() override;
  bool NextKey(std::uint8_t& code) override;
  void Show(const ScreenModel& screen) override;
  bool StopRequested() override { return stopRequested; }

  void Read(bool wait);
  void FitBuffer();
  void Draw(bool always);
  void Restore();
};

WindowsConsole device;

void WindowsConsole::Read(bool wait) {
  if (stopRequested) Ended = true;
  if (Ended) return;
  if (wait) {
    HANDLE handles[2] = {In, stopEvent};
    DWORD woke = WaitForMultipleObjects(2, handles, FALSE, INFINITE);
    if (woke != WAIT_OBJECT_0) {
      Ended = true;  // a stop, or a console that is gone
      return;
    }
  }
  DWORD pending = 0;
  if (GetNumberOfConsoleInputEvents(In, &pending) == 0) {
    Ended = true;
    return;
  }
  if (pending == 0) return;
  INPUT_RECORD records[64];
  DWORD got = 0;
  if (ReadConsoleInputW(In, records, std::min<DWORD>(pending, 64), &got) == 0) {
    Ended = true;
    return;
  }
  KeyCodes codes;
  for (DWORD i = 0; i < got; ++i) {
    const INPUT_RECORD& r = records[i];
    if (r.EventType == KEY_EVENT) {
      const KEY_EVENT_RECORD& k = r.Event.KeyEvent;
      WindowsKeyCodes({k.bKeyDown != 0, k.wRepeatCount, k.wVirtualKeyCode,
                       static_cast<char16_t>(k.uChar.UnicodeChar)},
                      codes);
    } else if (r.EventType == WINDOW_BUFFER_SIZE_EVENT) {
      FitBuffer();
      Draw(true);
    }
  }
  Codes.insert(Codes.end(), codes.begin(), codes.end());
}

bool WindowsConsole::KeyReady() {
  for (;;) {
    if (Ended || !Codes.empty()) return true;
    DWORD pending = 0;
    if (GetNumberOfConsoleInputEvents(In, &pending) != 0 && pending == 0 && !stopRequested) return false;
    Read(false);
  }
}

bool WindowsConsole::NextKey(std::uint8_t& code) {
  for (;;) {
    // A stop ends the input at once, keys typed ahead or not, as on Linux.
    if (stopRequested) Ended = true;
    if (Ended) return false;
    if (!Codes.empty()) {
      code = Codes.front();
      Codes.pop_front();
      return true;
    }
    Read(true);
  }
}

// The buffer holds the 80x25 screen at its top left and covers the window,
// which then shows the screen from the top left whatever its size.
void WindowsConsole::FitBuffer() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(Out, &info) == 0) return;
  SHORT cols = static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1);
  SHORT rows = static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1);
  COORD size = {std::max<SHORT>(cols, ScreenCols), std::max<SHORT>(rows, ScreenRows)};
  if (size.X != info.dwSize.X || size.Y != info.dwSize.Y) SetConsoleScreenBufferSize(Out, size);
  SMALL_RECT window = {0, 0, static_cast<SHORT>(cols - 1), static_cast<SHORT>(rows - 1)};
  SetConsoleWindowInfo(Out, TRUE, &window);
}

void WindowsConsole::Draw(bool always) {
  static CHAR_INFO cells[ScreenRows * ScreenCols];
  static ScreenModel drawn;
  if (always || !Drawn || std::memcmp(drawn.Cells, Last.Cells, sizeof drawn.Cells) != 0) {
    for (int r = 0; r < ScreenRows; ++r) {
      for (int c = 0; c < ScreenCols; ++c) {
        CHAR_INFO& cell = cells[r * ScreenCols + c];
        cell.Char.UnicodeChar = static_cast<WCHAR>(Cp866Glyph(Last.Cells[r][c]));
        cell.Attributes = Colours;
      }
    }
    SMALL_RECT area = {0, 0, ScreenCols - 1, ScreenRows - 1};
    WriteConsoleOutputW(Out, cells, {ScreenCols, ScreenRows}, {0, 0}, &area);
  }
  // Placing the cursor scrolls a smaller window to the row being typed on.
  SetConsoleCursorPosition(Out, {static_cast<SHORT>(Last.Col - 1), static_cast<SHORT>(Last.Row - 1)});
  std::memcpy(drawn.Cells, Last.Cells, sizeof drawn.Cells);
  Drawn = true;
}

void WindowsConsole::Show(const ScreenModel& screen) {
  Last = screen;
  Draw(false);
}

void WindowsConsole::Restore() {
  if (!Open) return;
  Open = false;
  SetConsoleActiveScreenBuffer(UserOut);
  CloseHandle(Out);
  SetConsoleMode(In, UserInMode);
  SetConsoleCP(UserInCp);
  SetConsoleOutputCP(UserOutCp);
  // The cursor shown, whatever the program's buffer did with it.
  CONSOLE_CURSOR_INFO cursor = UserCursor;
  cursor.bVisible = TRUE;
  SetConsoleCursorInfo(UserOut, &cursor);
  SetConsoleCtrlHandler(OnControl, FALSE);
}

// The last screen, left in the user's buffer as on a terminal: the window
// cleared, the rows from its top, the cursor where the program left it.
void WriteFinalScreen(HANDLE out, const ScreenModel& last) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(out, &info) == 0) return;
  FinalScreen f = MakeFinalScreen(last);
  const SHORT top = info.srWindow.Top;
  const SHORT left = info.srWindow.Left;
  DWORD done = 0;
  DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.srWindow.Bottom - top + 1);
  FillConsoleOutputCharacterW(out, L' ', cells, {0, top}, &done);
  FillConsoleOutputAttribute(out, info.wAttributes, cells, {0, top}, &done);
  for (std::size_t r = 0; r < f.Rows.size() && top + static_cast<int>(r) < info.dwSize.Y; ++r) {
    // Every glyph of code page 866 is one UTF-16 unit.
    std::wstring row(f.Rows[r].begin(), f.Rows[r].end());
    WriteConsoleOutputCharacterW(out, row.data(), static_cast<DWORD>(row.size()),
                                 {left, static_cast<SHORT>(top + static_cast<int>(r))}, &done);
  }
  SHORT row = static_cast<SHORT>(std::min<int>(top + f.CursorRow - 1, info.dwSize.Y - 1));
  SHORT col = static_cast<SHORT>(std::min<int>(left + f.CursorCol - 1, info.dwSize.X - 1));
  SetConsoleCursorPosition(out, {col, row});
}

void Complain(const char* line) {
  WriteStandardError(line);
}

void RestoreAtExit() {
  device.Restore();
  SetEvent(doneEvent);
}

}  // namespace

ConsoleDevice* OpenTerminal() {
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (GetConsoleMode(in, &mode) == 0 || GetConsoleMode(out, &mode) == 0) {
    Complain("qorvan: стандартный ввод и стандартный вывод должны быть терминалом\n");
    return nullptr;
  }
  WindowsConsole& d = device;
  d.In = in;
  // The active buffer, which may be another than standard output's.
  d.UserOut = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, 0, nullptr);
  if (d.UserOut == INVALID_HANDLE_VALUE) d.UserOut = out;
  d.Out = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    CONSOLE_TEXTMODE_BUFFER, nullptr);
  stopEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  doneEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (d.Out == INVALID_HANDLE_VALUE || stopEvent == nullptr || doneEvent == nullptr) {
    Complain("qorvan: не удалось открыть экранный буфер консоли\n");
    return nullptr;
  }
  GetConsoleMode(in, &d.UserInMode);
  d.UserInCp = GetConsoleCP();
  d.UserOutCp = GetConsoleOutputCP();
  GetConsoleCursorInfo(d.UserOut, &d.UserCursor);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(d.UserOut, &info) != 0) d.Colours = info.wAttributes;
  d.Open = true;
  std::atexit(RestoreAtExit);  // an early exit puts the console back too
  SetConsoleCtrlHandler(OnControl, TRUE);

  // Keys one by one, unechoed; Ctrl+C stays a control event; no mouse, no
  // selection by mouse, no terminal sequences.
  SetConsoleMode(in, ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS);
  SetConsoleActiveScreenBuffer(d.Out);
  CONSOLE_CURSOR_INFO cursor = {d.UserCursor.dwSize != 0 ? d.UserCursor.dwSize : 25, TRUE};
  SetConsoleCursorInfo(d.Out, &cursor);
  d.FitBuffer();
  return &d;
}

void CloseTerminal(const ScreenModel& last) {
  if (!device.Open) return;
  device.Show(last);
  HANDLE user = device.UserOut;
  device.Restore();
  WriteFinalScreen(user, last);
  SetEvent(doneEvent);
}
