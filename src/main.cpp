#include <string>
#include <vector>

#include "cli/run_command_line.h"
#include "console/console.h"
#include "console/terminal_device.h"
#include "menu/main_menu.h"

int main(int argc, char** argv) {
  // Arguments select a companion command, which needs no terminal.
  if (argc > 1) return RunCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  ConsoleDevice* terminal = OpenTerminal();
  if (terminal == nullptr) return 1;
  StartConsole(*terminal);
  MainMenu();
  StopConsole();
  CloseTerminal(Screen());
  return 0;
}
