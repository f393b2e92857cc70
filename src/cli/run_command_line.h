#pragma once
#include <string>
#include <vector>

#include "exchange/command_io.h"

// The companion commands, `qorvan КОМАНДА [ПАРАМЕТРЫ] [АРГУМЕНТЫ]`, for use without
// a terminal. args are the words after the program's name, in UTF-8.

// How the system's own programs take their words. On Windows "/?" asks for
// the help, and a word "/x" (letters or "?" after the slash) that names no
// existing file is an option, which this program does not have: a path such
// as /new.csv is still a path.
enum class WordStyle { Posix, Windows };

// Parses args, runs the command and keeps what it writes in io. Never throws:
// every usage error becomes ExitUsage with its message.
int RunCommand(const std::vector<std::string>& args, CommandIo& io,
               WordStyle style = WordStyle::Posix);

// RunCommand, then io.Out to standard output and each message to standard
// error behind "qorvan: ". A failed write of standard output is a failure.
int RunCommandLine(const std::vector<std::string>& args, WordStyle style = WordStyle::Posix);
