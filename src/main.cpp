#include <string>
#include <vector>

#include "cli/run_command_line.h"
#include "console/console.h"
#include "console/terminal_device.h"
#include "menu/main_menu.h"
#include "os/command_signals.h"
#ifdef _WIN32
#include "platform/windows/windows_command_line.h"
#endif

namespace {

// A command that a signal stopped ends with 128 plus its number, whatever it
// said about its work.
int RunCompanionCommand(const std::vector<std::string>& args, WordStyle style = WordStyle::Posix) {
  CatchCommandSignals();
  int code = RunCommandLine(args, style);
  int signal = CaughtCommandSignal();
  return signal != 0 ? 128 + signal : code;
}

}  // namespace

#ifdef _WIN32
// Built with -municode: the arguments arrive as UTF-16.
int wmain(int argc, wchar_t** argv) {
  if (argc > 1) {
    CommandOutput output;
    return RunCompanionCommand(Utf8Arguments(argc, argv), WordStyle::Windows);
  }
#else
int main(int argc, char** argv) {
  // Arguments select a companion command, which needs no terminal.
  if (argc > 1) return RunCompanionCommand(std::vector<std::string>(argv + 1, argv + argc));
#endif
  ConsoleDevice* terminal = OpenTerminal();
  if (terminal == nullptr) return 1;
  StartConsole(*terminal);
  MainMenu();
  StopConsole();
  CloseTerminal(Screen());
  return 0;
}
