#pragma once
#include <cstdint>
#include <string>

#include "exchange/command_io.h"
#include "exchange/table_encoding.h"

// A table file that a spreadsheet saved, read for import or for a sheet of
// marks.

// The largest table file that is read: far more than 65,535 rows need.
inline constexpr std::uint64_t MaxTableBytes = 64u << 20;

// The file at path in the encoding asked for, or the one found; an
// encoding found from the letters is said in io. False, with the message,
// when the file cannot be read or decoded.
bool ReadTableFile(const std::string& path, TableEncoding asked, TableText& table, CommandIo& io);

// What is said of a file whose encoding was told from its letters.
std::string GuessedEncodingNote(const std::string& path, TableEncoding encoding);

// The whole file at path fed to letters a block at a time, to tell its
// code page. False, with the message, when it cannot be read.
bool WeighTableLetters(const std::string& path, EightBitLetters& letters, CommandIo& io);

// After a refused file whose header row names columns that there are not:
// the row as it was read, when its encoding was told from its letters or it
// holds another separator, so that letters read in the wrong encoding or
// cells joined by the wrong separator show, and what to give instead.
void ExplainHeader(const TableText& table, char separator, CommandIo& io);
