#pragma once
#include <CLI/CLI.hpp>
#include <string>

// A bash completion script for the command line that app defines: its
// commands, each command's options, the values an option shows as "a|b",
// and file names for every other value and argument. Options without a
// group (hidden ones) are left out, as the help leaves them out.
std::string BashCompletion(const CLI::App& app);
