#pragma once
#include <string_view>
#include <vector>

#include "exchange/command_io.h"
#include "register/student_rec.h"

// The records of a table file as they would be appended (Number 0), or
// false with every problem in io.Errors. Notes on ignored columns go to
// io.Errors as well. separator 0: detected. Unless raw, a text cell loses
// the apostrophe that export puts before a cell that looks like a formula.
bool CsvRecords(std::string_view file, char separator, bool cp866, std::vector<StudentRec>& records,
                CommandIo& io, bool raw = false);
