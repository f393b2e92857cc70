#pragma once
#include <memory>
#include <string>
#include <vector>

// The companion commands in the Windows build (windows_command_line.cpp).

// The words after the program's name, from UTF-16 to UTF-8.
std::vector<std::string> Utf8Arguments(int argc, wchar_t** argv);

// While it lives, std::cout and std::cerr take UTF-8: a console shows it as
// the characters it stands for, a file or a pipe gets its bytes as they are,
// with no carriage return added before a line end (as on Linux).
class CommandOutput {
 public:
  CommandOutput();
  ~CommandOutput();
  CommandOutput(const CommandOutput&) = delete;
  CommandOutput& operator=(const CommandOutput&) = delete;

 private:
  struct Streams;
  std::unique_ptr<Streams> Streams_;
};
