#pragma once
#include <cstdint>
#include <string>

#include "exchange/command_io.h"
#include "exchange/csv_records.h"
#include "exchange/table_encoding.h"
#include "register/student_rec.h"

// What import does with rows that bring a student it has already.
enum class DuplicateRule {
  Refuse,  // lists them and adds nothing
  Skip,    // adds the other rows and lists the skipped ones
  Allow,   // adds them all
};

struct ImportOptions {
  std::string RegisterPath = RegisterNameUtf8;
  std::string Input;  // the CSV file's system path ("-" = standard input is not required)
  bool DryRun = false;  // the same checks and refusals, with the register opened to read only
  bool Force = false;   // takes a register that looks like none (its records fail the format checks)
  char Separator = 0;  // 0: detected from the header (',', ';' or tab)
  TableEncoding Encoding = TableEncoding::Auto;
  bool Raw = false;  // texts as they stand, an apostrophe before a formula's sign kept
  bool New = false;  // a missing register is made; without it a missing register is refused
  DuplicateRule Duplicates = DuplicateRule::Refuse;
};

// Adds one record per row of a table file in the layout that export
// writes, as CsvRecords reads them. Every row is checked first; one bad row
// and nothing is added. The file is read as it is checked, so that any
// file takes little memory: the records to add, a buffer, a hundred messages.
int ImportRegister(const ImportOptions& options, CommandIo& io);
