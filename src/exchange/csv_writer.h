#pragma once
#include <string>
#include <string_view>

// Cells of a table file as the usual rules for such files have them: a cell
// that holds the separator, a quotation mark or a line break is put in
// quotation marks, each quotation mark inside doubled; a row ends in CR LF.
void AppendCsvCell(std::string& out, std::string_view cell, char separator);
inline void EndCsvRow(std::string& out) {
  out += "\r\n";
}
