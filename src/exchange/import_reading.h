#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "exchange/command_io.h"
#include "exchange/csv_records.h"
#include "exchange/import_csv.h"
#include "exchange/table_encoding.h"
#include "register/student_rec.h"

// The records of the table file in the encoding asked for or, unasked, in
// the one it is in. It is read as UTF-8 first; at the first byte that is not,
// whatever was read is dropped and the file is read again: UTF-16 when its
// mark says so, else the code page its letters tell, weighed over the whole
// file a block at a time, so that no more than a block is held for it.
CsvOutcome ReadRecords(const ImportOptions& options, std::uint64_t room,
                       std::vector<StudentRec>& records, std::vector<std::size_t>& lines,
                       std::size_t& stopLine, TableText& table, CommandIo& io);
