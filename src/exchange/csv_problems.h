#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/command_io.h"

// The problems found in a table file, as the clerk reads them.

// "строка N", which every problem of a row begins with.
std::string LineText(std::size_t line);

// Problem lines as they come, at most CsvShownProblems of them; the rest are counted.
struct ProblemLines {
  explicit ProblemLines(CommandIo& io) : Io(io) {}
  CommandIo& Io;
  std::size_t Hidden = 0, HiddenNotes = 0, Shown = 0;
  void Add(std::string line, bool note = false);
  void Finish();
};

// A row's problems, or, when its bytes are not all UTF-8, its lines that hold
// such bytes: every byte of a row is checked in its cell or is a sign of the
// layout, so those bytes make it fail somewhere.
void ReportRow(std::string_view bytes, std::size_t line, bool cp866,
               std::vector<std::string>& problems, ProblemLines& report);
