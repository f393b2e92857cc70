#include "console/console.h"
#include "console/terminal_device.h"
#include "menu/main_menu.h"

int main() {
  ConsoleDevice* terminal = OpenTerminal();
  if (terminal == nullptr) return 1;
  StartConsole(*terminal);
  MainMenu();
  StopConsole();
  CloseTerminal(Screen());
  return 0;
}
