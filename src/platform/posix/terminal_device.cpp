#include "console/terminal_device.h"

#include <langinfo.h>
#include <ncurses.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/final_screen.h"
#include "console/terminal_view.h"
#include "platform/posix/terminal_input.h"
#include "platform/posix/terminal_signals.h"
#include "text/cp866.h"

// Curses is used for output and the terminal's modes only; keys are read
// from the file descriptor and decoded by our own decoder.

namespace {

struct CursesTerminal final : ConsoleDevice {
  TerminalInput In;
  ScreenModel Last = {};
  bool Shown = false;

  bool KeyReady() override;
  bool NextKey(std::uint8_t& code) override;
  void Show(const ScreenModel& screen) override;
  bool StopRequested() override { return StopPending(); }
  void Draw();
  void Resize();
  void Suspend();
  void Handle(InputEvent event);
};

CursesTerminal* terminal = nullptr;

void CursesTerminal::Draw() {
  if (!Shown) return;
  TerminalView v = FitView(LINES, COLS, Last.Row);
  if (v.Rows <= 0 || v.Cols <= 0) return;
  for (int i = 0; i < v.Rows; ++i) {
    cchar_t cells[ScreenCols];
    const std::uint8_t* row = Last.Cells[v.Top - 1 + i];
    for (int c = 0; c < v.Cols; ++c) {
      wchar_t glyph[2] = {static_cast<wchar_t>(Cp866Glyph(row[c])), L'\0'};
      // A cell curses refused is not left undefined.
      if (setcchar(&cells[c], glyph, A_NORMAL, 0, nullptr) == ERR)
        setcchar(&cells[c], L"?", A_NORMAL, 0, nullptr);
    }
    // Placing a whole row moves no cursor, so the bottom-right cell is no error.
    mvwadd_wchnstr(stdscr, i, 0, cells, v.Cols);
  }
  wmove(stdscr, Last.Row - v.Top, std::min(Last.Col, v.Cols) - 1);
  wrefresh(stdscr);
}

void CursesTerminal::Resize() {
  winsize ws = {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    resizeterm(ws.ws_row, ws.ws_col);
  }
  // The terminal may have moved or dropped what it showed: paint it all anew.
  clearok(curscr, TRUE);
  Draw();
}

// The terminal as the shell had it while the program is stopped, then the
// screen painted anew.
void CursesTerminal::Suspend() {
  endwin();
  StopProcess();
  Resize();
}

void CursesTerminal::Handle(InputEvent event) {
  if (event == InputEvent::Resized) Resize();
  if (event == InputEvent::Suspend) Suspend();
}

bool CursesTerminal::KeyReady() {
  for (;;) {
    if (In.Ended || !In.Codes.empty()) return true;
    InputEvent event = PollInput(In, false);
    if (event == InputEvent::Idle) return false;
    Handle(event);
  }
}

bool CursesTerminal::NextKey(std::uint8_t& code) {
  for (;;) {
    if (In.Ended) return false;
    if (!In.Codes.empty()) {
      code = In.Codes.front();
      In.Codes.pop_front();
      return true;
    }
    Handle(PollInput(In, true));
  }
}

void CursesTerminal::Show(const ScreenModel& screen) {
  // Every wait for a key shows the screen, mostly unchanged (a key that is
  // no answer, or a paste into a menu): that costs no drawing.
  if (Shown && SameModel(screen, Last)) return;
  Last = screen;
  Shown = true;
  Draw();
}

bool Utf8Codeset() {
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

// The terminal is taken as UTF-8 whatever the locale says, since keys are
// decoded as UTF-8 too. A locale the environment names but the system lacks
// leaves the C locale, which is no UTF-8 one either. False when no UTF-8
// locale can be had: curses could then show no glyph of the upper half.
bool UseUtf8Locale() {
  if (std::setlocale(LC_ALL, "") != nullptr && Utf8Codeset()) return true;
  return std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr && Utf8Codeset();
}

// Flow control off, so that Ctrl+S cannot freeze the display while keys act
// unseen. Made part of the program's modes, which curses puts back after a
// suspension; endwin restores the shell's.
void NoFlowControl() {
  termios modes = {};
  if (tcgetattr(STDIN_FILENO, &modes) != 0) return;
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
  if (tcsetattr(STDIN_FILENO, TCSANOW, &modes) == 0) def_prog_mode();
}

bool HasCapability(const char* name) {
  char* cap = tigetstr(name);
  return cap != nullptr && cap != reinterpret_cast<char*>(-1);
}

std::string collected;
int Collect(int ch) {
  collected.push_back(static_cast<char>(ch));
  return ch;
}

// The terminal's sequence for a capability (with its parameters already
// applied by the caller when it has some); empty when it lacks it.
std::string Expand(const char* sequence) {
  collected.clear();
  if (sequence != nullptr && sequence != reinterpret_cast<char*>(-1)) tputs(sequence, 1, Collect);
  return collected;
}

// The last screen, left on the normal screen: curses kept the program's on
// the alternate screen, which endwin has put away.
std::string FinalScreenBytes(const ScreenModel& last) {
  FinalScreen f = MakeFinalScreen(last);
  std::string place;
  if (!f.CursorBelow && HasCapability("cup"))
    place = Expand(tiparm(tigetstr("cup"), f.CursorRow - 1, f.CursorCol - 1));
  return FinalScreenText(f, Expand(tigetstr("clear")), place);
}

void WriteAll(const std::string& s) {
  std::size_t done = 0;
  while (done < s.size()) {
    ssize_t n = write(STDOUT_FILENO, s.data() + done, s.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the terminal is gone
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

ConsoleDevice* OpenTerminal() {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    std::fputs("qorvan: стандартный ввод и стандартный вывод должны быть терминалом\n", stderr);
    return nullptr;
  }
  if (!UseUtf8Locale()) {
    // In English: a terminal without UTF-8 would show Russian as garbage.
    std::fputs("qorvan: no UTF-8 locale is available, not even C.UTF-8\n", stderr);
    return nullptr;
  }
  // Before curses starts, so that it leaves these signals to us.
  CatchSignals();
  use_tioctl(TRUE);
  if (newterm(nullptr, stdout, stdin) == nullptr) {
    const char* type = std::getenv("TERM");
    std::fprintf(stderr, "qorvan: неизвестный тип терминала «%s»\n",
                 type != nullptr ? type : "");
    return nullptr;
  }
  if (!HasCapability("cup") || !HasCapability("clear")) {
    endwin();
    std::fputs("qorvan: терминал не умеет очищать экран и ставить курсор\n", stderr);
    return nullptr;
  }
  cbreak();  // keeps the signal keys: Ctrl+C ends the program, Ctrl+Z suspends it
  noecho();
  nonl();
  NoFlowControl();
  typeahead(-1);  // curses never reads the keyboard, nor cuts an update short for it
  static CursesTerminal device;
  device.In.Fd = STDIN_FILENO;
  device.In.EscapeDelayMs = EscapeDelayMs(std::getenv("ESCDELAY"));
  terminal = &device;
  return terminal;
}

void CloseTerminal(const ScreenModel& last) {
  if (terminal == nullptr) return;
  terminal->Show(last);
  endwin();
  WriteAll(FinalScreenBytes(last));
  terminal = nullptr;
}
