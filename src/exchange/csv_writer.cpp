/*
 * Writes cells into a buffer the caller has made large enough, quoting those that need it.
 */
#include "exchange/csv_writer.h"

#include <cstring>

bool CsvCellNeedsQuotes(std::string_view cell, char separator) {
  for (char c : cell) {
    if (c == separator || c == '"' || c == '\r' || c == '\n') return true;
  }
  return false;
}

char* WriteCsvCell(char* out, std::string_view cell, char separator) {
  if (CsvCellNeedsQuotes(cell, separator)) return WriteQuotedCsvCell(out, cell);
  std::memcpy(out, cell.data(), cell.size());
  return out + cell.size();
}

// The cell a"b, 3 bytes, becomes "a""b", 6 bytes. out must not overlap cell, since the output runs
// ahead of the input.
char* WriteQuotedCsvCell(char* out, std::string_view cell) {
  *out++ = '"';
  for (char c : cell) {
    if (c == '"') *out++ = '"';
    *out++ = c;
  }
  *out++ = '"';
  return out;
}
