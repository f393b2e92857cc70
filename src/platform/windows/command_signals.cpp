#include "os/command_signals.h"

#include <windows.h>

#include "os/stop_request.h"

namespace {

// Windows has no SIGHUP; Ctrl-C and Ctrl-Break come to a handler of their
// own, which runs in a thread of its own, and are told as SIGINT (2).
constexpr int InterruptSignal = 2;
volatile LONG caught = 0;

BOOL WINAPI OnControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  // A second one ends the program as Windows would.
  if (::InterlockedExchange(&caught, InterruptSignal) != 0) return FALSE;
  RequestStop();
  return TRUE;
}

}  // namespace

void CatchCommandSignals() { ::SetConsoleCtrlHandler(OnControl, TRUE); }

int CaughtCommandSignal() { return static_cast<int>(caught); }
