#pragma once
#include <string>
#include <vector>

#include "exchange/command_io.h"
#include "register/student_rec.h"

// Every whole record of the register at path, read under its shared lock;
// a trailing piece is left out. False, with the message in io, when the
// register is missing or cannot be read.
// notIntoOutput refuses a register that standard output writes to (`>> qorvan.dat`).
bool ReadRegisterRecords(const std::string& path, std::vector<StudentRec>& records, CommandIo& io,
                         bool notIntoOutput = false);
