#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "exchange/command_io.h"
#include "register/student_rec.h"

// Every whole record of the register at path, read under its shared lock;
// a trailing piece is left out. False, with the message in io, when the
// register is missing or cannot be read.
// notIntoOutput refuses a register that standard output writes to (`>> qorvan.dat`).
// Takes a block of records read; false stops the reading (it has said why in io).
using RegisterBlocks = std::function<bool(const StudentRec* records, std::size_t count)>;
// The register's whole records handed to take a block at a time as they are
// read under the shared lock, after one call with none once the register is
// open and locked; so that a large file is never held whole.
bool ReadRegisterBlocks(const std::string& path, CommandIo& io, bool notIntoOutput,
                        const RegisterBlocks& take);
bool ReadRegisterRecords(const std::string& path, std::vector<StudentRec>& records, CommandIo& io,
                         bool notIntoOutput = false);
