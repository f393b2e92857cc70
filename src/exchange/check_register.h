#pragma once
#include <string>

#include "exchange/command_io.h"

// Reads the register at registerPath (a system path) under the shared lock
// and writes to io.Out one line for every departure from the record format
// and its rules, then a summary line. Never writes the register.
// ExitOk: no problem; ExitProblems: problems found; ExitUsage: the register
// cannot be read.
int CheckRegister(const std::string& registerPath, CommandIo& io);
