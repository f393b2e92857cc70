#pragma once
#include <string>

#include "exchange/command_io.h"
#include "register/register_access.h"
#include "os/file_layer.h"

// The register of a companion command, open and locked for the command's
// work: opened to read only and locked shared, or opened to write and locked
// exclusive.

// Binds and opens the register at path (a system path) and takes its lock,
// taking back a write cut off unless cutOff says to leave it.
// False, with the message in io and the register closed, when it is missing,
// cannot be opened, another copy of the program holds it, the lock fails, or
// a write cut off cannot be taken back. Given refusal, a register that the
// system will not let be written is opened to read and locked shared
// instead, and refusal gets why.
bool OpenLockedRegister(const std::string& path, bool exclusive, CommandIo& io,
                        CutOffWrite cutOff = CutOffWrite::TakeBack, FileError* refusal = nullptr);
// The same for a command that changes the register, which then reads it from
// the start to see that it is one (LooksLikeRegister; force lets any file
// pass): false, with the message in io and the register closed, when it is
// not or the open fails.
bool OpenRegisterToChange(const std::string& path, bool exclusive, bool force, CommandIo& io,
                          FileError* refusal = nullptr);
// Lets go of the lock and closes the register; false when the close failed.
bool CloseLockedRegister();

// The words for a register that could not be opened, read or written, with
// the cause that the file layer gave.
std::string OpenFailedMessage(const std::string& path);
std::string ReadFailedMessage(const std::string& path);
std::string WriteFailedMessage(const std::string& path);

// Closes the register at the end of a command that had code so far: when
// the command wrote, a failed close makes it a failure, and what it was to
// print is dropped.
int FinishLockedRegister(const std::string& path, int code, bool wrote, CommandIo& io);
