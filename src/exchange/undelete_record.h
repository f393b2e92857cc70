#pragma once
#include <cstdint>
#include <string>

#include "exchange/command_io.h"

// Makes the deleted record with that number live again in the register at
// registerPath (a system path): only its Deleted byte changes, under the
// exclusive lock, flushed to the disk. Writes its table row (UTF-8) to io.Out.
// Refused (ExitProblems, nothing written) when no deleted record, or more than
// one, has the number, when a live record already has it, when the register
// is missing, busy or may not be written, or when it is plainly no register
// (unless force).
int UndeleteRecord(const std::string& registerPath, std::uint16_t number, bool force,
                   CommandIo& io);
