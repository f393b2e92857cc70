#include <string>
#include <vector>

#include "cli/run_command_line.h"
#include "console/console.h"
#include "console/terminal_device.h"
#include "menu/main_menu.h"
#ifdef _WIN32
#include "platform/windows/windows_command_line.h"
#endif

#ifdef _WIN32
// Built with -municode: the arguments arrive as UTF-16.
int wmain(int argc, wchar_t** argv) {
  if (argc > 1) {
    CommandOutput output;
    return RunCommandLine(Utf8Arguments(argc, argv));
  }
#else
int main(int argc, char** argv) {
  // Arguments select a companion command, which needs no terminal.
  if (argc > 1) return RunCommandLine(std::vector<std::string>(argv + 1, argv + argc));
#endif
  ConsoleDevice* terminal = OpenTerminal();
  if (terminal == nullptr) return 1;
  StartConsole(*terminal);
  MainMenu();
  StopConsole();
  CloseTerminal(Screen());
  return 0;
}
