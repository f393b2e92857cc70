#include "console/terminal_device.h"

#include <cstdio>

// Placeholder until the curses back end lands.
ConsoleDevice* OpenTerminal() {
  std::fputs("qorvan: the terminal back end is not built yet\n", stderr);
  return nullptr;
}

void CloseTerminal(const ScreenModel&) {}
