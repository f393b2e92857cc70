#pragma once
#include <string>
#include <vector>

// The companion commands in the Windows build (src/console/windows_console.cpp).

// The words after the program's name, from UTF-16 to UTF-8.
std::vector<std::string> Utf8Arguments(int argc, wchar_t** argv);

// While it lives, standard output and error pass their bytes on as they are,
// with no carriage return added before a line end, and a console shows them
// as UTF-8; its code page comes back after.
class CommandOutput {
 public:
  CommandOutput();
  ~CommandOutput();
  CommandOutput(const CommandOutput&) = delete;
  CommandOutput& operator=(const CommandOutput&) = delete;

 private:
  unsigned UserCp_;
};
