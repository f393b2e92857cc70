#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "os/output_kind.h"

// Where the command line takes standard output as a command makes it.
struct OutputSink {
  virtual ~OutputSink() = default;
  // False when the bytes could not be written.
  virtual bool Write(std::string_view bytes) = 0;
};

// What a companion command gives back to the command line, which alone
// writes it to standard output and standard error.
struct CommandIo {
  std::string Out;                  // bytes for standard output
  std::vector<std::string> Errors;  // messages for standard error: UTF-8, Russian, without the
                                    // "qorvan: " prefix and the line end
  OutputKind Kind =
      OutputKind::HumanText;  // what Out is: the command line says so for each command
  // Takes what Put gives at once, so that a large output (a whole export) is
  // never held whole; without one (the tests) Put keeps it in Out. Out is
  // written after the command, behind what the sink took.
  OutputSink* Sink = nullptr;
  bool SinkFailed = false;

  // False once standard output could not be written.
  bool Put(std::string_view bytes) {
    if (Sink == nullptr) {
      Out.append(bytes);
      return true;
    }
    if (!SinkFailed && !Sink->Write(bytes)) SinkFailed = true;
    return !SinkFailed;
  }
};

inline constexpr int ExitOk = 0;        // success
inline constexpr int ExitProblems = 1;  // ran, but found problems or refused
inline constexpr int ExitUsage =
    2;  // usage error (cli only); check uses 2 also for "file cannot be read"
