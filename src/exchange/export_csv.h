#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "exchange/command_io.h"
#include "exchange/record_order.h"
#include "exchange/record_selection.h"
#include "register/student_rec.h"

struct ExportOptions {
  std::string RegisterPath = RegisterNameUtf8;  // system path
  std::string Output;                           // "" or "-": standard output (CommandIo::Out)
  char Separator = ',';
  bool Bom = false;      // UTF-8 byte-order mark
  bool Cp866 = false;    // encoding cp866 instead of utf-8
  bool Cp1251 = false;   // Windows-1251 instead of utf-8
  bool Deleted = false;  // deleted records too, with a first column «Удалена»
  bool Sheet = false;    // a teacher's sheet: the number, the names and the marks alone
  bool Raw = false;  // texts as stored, without the apostrophe before one that looks like a formula
  RecordSelection Select = {};  // only the records that match
  std::vector<SortField> Order = {};  // none: the register's order
};                                    // --excel = Bom, ';', CRLF (CRLF is always used)

// Every live record (every record with Deleted) of the register as one row
// of a table file, under a row of column names.
int ExportRegister(const ExportOptions& options, CommandIo& io);

// The table file of the records, as ExportRegister writes it.
std::string RecordsCsv(const StudentRec* records, std::size_t count, const ExportOptions& options);

// A separator that a table file can have: a printable ASCII character other
// than the quotation mark and the digits, or a tab.
bool UsableSeparator(char c);
// What a command says of a separator that UsableSeparator refuses.
inline constexpr const char* SeparatorRule =
    "разделителем может быть знак ASCII, кроме кавычки и цифр, или табуляция";
