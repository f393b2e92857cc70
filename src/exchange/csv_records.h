#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

#include "exchange/command_io.h"
#include "register/student_rec.h"

// The records of a table file as they would be appended (Number 0), or
// false with every problem in io.Errors. Notes on ignored columns go to
// io.Errors as well. separator 0: detected. Unless raw, a text cell loses
// the apostrophe that export puts before a cell that looks like a formula.
// lines, when given, gets the line of the file on which each record's row
// begins. A row without a surname is refused.
bool CsvRecords(std::string_view file, char separator, bool cp866, std::vector<StudentRec>& records,
                CommandIo& io, bool raw = false, std::vector<std::size_t>* lines = nullptr);
