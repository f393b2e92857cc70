#pragma once
#include <string_view>

// Cells of a table file as the usual rules for such files have them: a cell
// that holds the separator, a quotation mark, CR or LF is put in quotation
// marks, each quotation mark inside doubled. The rule looks at the cell's
// bytes as they are written.
bool CsvCellNeedsQuotes(std::string_view cell, char separator);

// The cell at out, quoted when it needs to be; out has room for twice the
// cell and two. Both return the end of what they wrote.
char* WriteCsvCell(char* out, std::string_view cell, char separator);
// The cell in quotation marks, for one that CsvCellNeedsQuotes says needs them.
char* WriteQuotedCsvCell(char* out, std::string_view cell);
