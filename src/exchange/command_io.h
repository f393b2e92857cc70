#pragma once
#include <string>
#include <vector>

#include "os/output_kind.h"

// What a companion command gives back to the command line, which alone
// writes it to standard output and standard error.
struct CommandIo {
  std::string Out;                  // bytes for standard output
  std::vector<std::string> Errors;  // messages for standard error: UTF-8, Russian, without the
                                    // "qorvan: " prefix and the line end
  OutputKind Kind = OutputKind::HumanText;  // what Out is: the command line says so for each command
};

inline constexpr int ExitOk = 0;        // success
inline constexpr int ExitProblems = 1;  // ran, but found problems or refused
inline constexpr int ExitUsage =
    2;  // usage error (cli only); check uses 2 also for "file cannot be read"
