#pragma once
#include <vector>

#include "exchange/command_io.h"
#include "exchange/record_query.h"

// The matching live records as an aligned table in UTF-8: number, surname
// with initials, group, speciality, year of entry, under a header; then
// «найдено: N». ExitOk when a record matched, ExitProblems when none did or
// the register cannot be read.
int ListRecords(const RecordQuery& query, CommandIo& io);

// The table of the records at picks, with its count line.
std::string RecordsTable(const std::vector<StudentRec>& records,
                         const std::vector<std::size_t>& picks);
