#pragma once
#include <string>

#include "exchange/command_io.h"
#include "exchange/table_encoding.h"
#include "register/student_rec.h"

struct MarksOptions {
  std::string RegisterPath = RegisterNameUtf8;
  std::string Input;  // the sheet's system path
  bool DryRun = false;
  char Separator = 0;  // 0: found from the header
  TableEncoding Encoding = TableEncoding::Auto;
  bool Force = false;  // writes a register that looks like none as well
};

// Stores the marks of a teacher's sheet, a table file with the columns
// «Номер» and «Фамилия» and one per subject (as report sheet --csv writes
// it; «Имя» and «Отчество» may stand there too): each row's number must be
// a live record whose surname is the row's, blanks around it and the fold
// aside; a cell holds a mark 1 to 15, 0 or «н/а» for not rated, or nothing
// (the subject stays as it is). Each mark goes into the slot the marks
// dialogue picks. A bad row or cell is reported with its line and column,
// and then nothing is stored; else all the marks are written together,
// under the lock, through the rollback journal. Writes each change, record
// by record, to io.Out.
int StoreSheetMarks(const MarksOptions& options, CommandIo& io);
