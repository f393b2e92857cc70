#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "exchange/command_io.h"
#include "register/register_access.h"
#include "register/student_rec.h"

// The records of a table file as they would be appended (Number 0), read
// row by row as the file comes: only the records are kept, and only while
// no row was bad.

struct CsvRules {
  char Separator = 0;  // 0: detected from the header
  bool Cp866 = false;
  // Unless raw, a text cell loses the apostrophe that export puts before a
  // cell that looks like a formula.
  bool Raw = false;
  // Rows with values past this many are not read: the register has no room for them.
  std::uint64_t Room = MaxRecords;
};

// The file's next bytes: up to count of them into into, fewer only at its
// end; false when the read failed.
using CsvSource = std::function<bool(char* into, std::size_t count, std::size_t& got)>;

enum class CsvOutcome {
  Good,        // records holds every row's record
  Bad,         // the problems are in io.Errors
  Full,        // the row on stopLine is one past Room
  ReadFailed,  // the source failed
  Stopped,     // a stop was asked for
};

// Problems go to io.Errors, at most CsvShownProblems lines and then how many
// more there were; notes on columns that are not imported as well. records
// is empty unless Good; lines gets the line of the file on which each
// record's row begins. A row without a surname is refused.
CsvOutcome CsvRecords(const CsvSource& source, const CsvRules& rules,
                      std::vector<StudentRec>& records, std::vector<std::size_t>& lines,
                      std::size_t& stopLine, CommandIo& io);
// The same on a whole file in memory; true when Good.
bool CsvRecords(std::string_view file, const CsvRules& rules, std::vector<StudentRec>& records,
                CommandIo& io);

inline constexpr std::size_t CsvShownProblems = 100;
// A row longer than this (one of 20 cells at their longest is some 2 KB) is
// no row of a table and ends the reading.
inline constexpr std::size_t MaxCsvRowBytes = 64u << 10;
// The file is read so many bytes at a time.
inline constexpr std::size_t CsvChunkBytes = 1u << 20;
