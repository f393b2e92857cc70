#pragma once
#include <memory>
#include <string>
#include <vector>

// The companion commands in the Windows build (windows_command_line.cpp).

// The words after the program's name, from UTF-16 to UTF-8.
std::vector<std::string> Utf8Arguments(int argc, wchar_t** argv);

// While it lives, std::cout and std::cerr take UTF-8: a console shows it as
// the characters it stands for; a file or a pipe gets text (standard error
// always, standard output when the command's output is of that kind, see
// os/output_kind.h) in the console's code page, and data as its bytes. No
// carriage return is added before a line end (as on Linux).
// A message in UTF-8 on standard error, by the same rule, for the
// full-screen program, which has no CommandOutput.
bool WriteStandardError(const std::string& utf8);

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
