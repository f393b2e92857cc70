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
};

enum class CsvStep {
  Row,         // cells[0 .. count) hold the next row, which starts on line
  End,         // no more rows
  BadQuoting,  // line tells where; the reader cannot go on
};

// The cells are pieces of Data or of the reader, good until the next row.
CsvStep NextCsvRow(CsvReader& r, std::vector<std::string_view>& cells, std::size_t& count,
                   std::size_t& line, const char*& problem);

// The separator of a file whose first row is its header: the first comma or
// semicolon outside quotation marks on it; a comma when there is none.
char DetectSeparator(std::string_view data);

// The lines that hold bytes which are not strict UTF-8, each once.
std::vector<std::size_t> InvalidUtf8Lines(std::string_view data);
