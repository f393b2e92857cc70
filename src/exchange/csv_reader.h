#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Rows of a table file by the usual rules for such files: cells split by
// the separator; a cell in quotation marks may hold the separator, line
// breaks and doubled quotation marks; a row ends in CR LF, LF or CR. Lines
// count from 1 by those line ends. An empty line is no row.
struct CsvReader {
  std::string_view Data;
  char Separator = ',';
  std::size_t Pos = 0;
  std::size_t Line = 1;
  // The bytes that end an unquoted cell, once the first row is read.
  bool Stops[256] = {};
  bool Ready = false;
  // The row's cells with doubled quotation marks, which are no piece of
  // Data: their text and their place in the row.
  std::vector<std::string> Unescaped;
  std::vector<std::size_t> EscapedAt;
  // Cells of a row past this many are counted but not kept: no row needs
  // more, and a row of millions of separators must not take their room.
  std::size_t MaxCells = static_cast<std::size_t>(-1);
};

enum class CsvStep {
  Row,         // cells[0 .. count) hold the next row, which starts on line
  End,         // no more rows
  BadQuoting,  // line tells where; the reader cannot go on
};

// The problem of a quotation mark that Data ends inside.
inline constexpr const char* UnclosedQuote = "кавычка открыта и не закрыта до конца файла";

// The cells are pieces of Data or of the reader, good until the next row;
// count may pass MaxCells, cells holds at most that many.
CsvStep NextCsvRow(CsvReader& r, std::vector<std::string_view>& cells, std::size_t& count,
                   std::size_t& line, const char*& problem);

// Moves past empty lines, as NextCsvRow does first; unless final (Data
// ends where the file does) a CR that ends Data is left, since the LF of
// its line end may come next.
void SkipEmptyLines(CsvReader& r, bool final);

// The separator of a file whose first row is its header: the first comma,
// semicolon or tab outside quotation marks on it; a comma when there is none.
char DetectSeparator(std::string_view data);

// The lines that hold bytes which are not strict UTF-8, each once.
std::vector<std::size_t> InvalidUtf8Lines(std::string_view data);
