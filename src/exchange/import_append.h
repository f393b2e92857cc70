#pragma once
#include <string>
#include <vector>

#include "exchange/command_io.h"
#include "register/student_rec.h"

// The checked records appended to the register at reg, and what became of
// them said; the exit code.
int Append(std::vector<StudentRec>& records, const std::string& reg, CommandIo& io);
