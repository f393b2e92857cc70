#pragma once
#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "cli/command_help.h"

// The Russian messages of usage errors. command is the command being parsed
// when the error came: the program itself or one of its subcommands.

// The message for an error that the parser threw.
std::string ParseErrorMessage(const CLI::App& command, const CLI::ParseError& error);
// The message for words that no option or argument of command took; "" when
// there are none.
std::string ExtrasMessage(const CLI::App& command);
// The lines that follow a usage error: how to call the command, where to read more.
std::vector<std::string> UsageHint(const CLI::App& command, const CommandHelp& help);
