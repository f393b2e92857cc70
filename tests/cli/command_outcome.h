#pragma once
#include <string>
#include <vector>

#include "cli/run_command_line.h"

// What a run of the command line gave back.
struct Outcome {
  int Code;
  CommandIo Io;
};

inline Outcome RunArgs(const std::vector<std::string>& args) {
  Outcome o{};
  o.Code = RunCommand(args, o.Io);
  return o;
}
