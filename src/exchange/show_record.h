#pragma once
#include <cstdint>
#include <string>

#include "exchange/command_io.h"

// The card of the live record with the number, then «Оценки по предметам»,
// an empty line and its marks, in UTF-8 with LF line ends. ExitProblems
// when no live record bears the number or the register cannot be read.
int ShowRecord(const std::string& registerPath, std::uint16_t number, CommandIo& io);
