#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "exchange/command_io.h"
#include "exchange/table_encoding.h"
#include "register/student_rec.h"

// A row of a teacher's sheet: the record it names and the marks it gives.
struct SheetRow {
  std::size_t Line;
  std::uint16_t Number;
  int Mark[SubjectCount + 1];  // -1: the cell is empty
};

// Reads the header and the rows of the sheet in table (separator 0: found
// from the header), each row checked against the live records by number;
// blank rows are passed over. False, with every problem in io, when the
// sheet has one.
bool ReadSheetRows(const TableText& table, char separator,
                   const std::map<std::uint16_t, const StudentRec*>& live,
                   std::vector<SheetRow>& rows, CommandIo& io);
