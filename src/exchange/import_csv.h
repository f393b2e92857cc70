#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "exchange/command_io.h"
#include "register/student_rec.h"

struct ImportOptions {
  std::string RegisterPath = RegisterNameUtf8;
  std::string Input;  // the CSV file's system path ("-" = standard input is not required)
  bool DryRun = false;
  char Separator = 0;  // 0: detected from the header (',' or ';')
  bool Cp866 = false;
};

// Adds one record per row of a table file in the layout that export
// writes. Every row is checked first; one bad row and nothing is added.
int ImportRegister(const ImportOptions& options, CommandIo& io);

// The records of a table file as they would be appended (Number 0), or
// false with every problem in io.Errors. Notes on ignored columns go to
// io.Errors as well. separator 0: detected.
bool CsvRecords(std::string_view file, char separator, bool cp866, std::vector<StudentRec>& records,
                CommandIo& io);

// The largest table file that import reads: far more than 65,535 rows need.
inline constexpr std::uint64_t MaxImportBytes = 64u << 20;
