#pragma once
#include <string>

#include "exchange/command_io.h"

// Where a companion command puts what it makes: a file, replaced as a whole,
// or standard output for "" and "-".
bool IsStandardOutput(const std::string& output);

// False, with the message in io, when output names the register itself.
bool OutputSpared(const std::string& output, const std::string& registerPath, CommandIo& io);

// Writes bytes to output; ExitOk, or ExitProblems with the message in io.
int PutOutput(const std::string& output, std::string bytes, CommandIo& io);
