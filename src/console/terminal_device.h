#pragma once
#include "console/console_device.h"

// The real terminal back end: curses (platform/posix/terminal_device.cpp),
// or in the Windows build the Windows console
// (platform/windows/windows_console_device.cpp). Null, after one line on
// standard error, when standard input or output is no terminal.
ConsoleDevice* OpenTerminal();
// Puts the terminal back as it was and leaves the last screen on it.
void CloseTerminal(const ScreenModel& last);
