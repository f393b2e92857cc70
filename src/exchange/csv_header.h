#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/command_io.h"

// The header row of a table file: the columns its cells name.

// Which column each cell names goes to columnOf; problems go to problems,
// notes on columns that are not imported to io. False when the header is bad.
bool CheckHeader(const std::vector<std::string_view>& cells, std::size_t count, std::size_t line,
                 bool cp866, std::vector<int>& columnOf, std::vector<std::string>& problems,
                 CommandIo& io);

// False when the header row of text names a column that the table has not:
// the file read in the wrong encoding, or split at the wrong separator.
bool HeaderNamesKnown(std::string_view text, char separator, bool cp866);
