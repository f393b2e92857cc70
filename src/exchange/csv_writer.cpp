#include "exchange/csv_writer.h"

void AppendCsvCell(std::string& out, std::string_view cell, char separator) {
  bool quote = false;
  for (char c : cell) {
    if (c == separator || c == '"' || c == '\r' || c == '\n') {
      quote = true;
      break;
    }
  }
  if (!quote) {
    out += cell;
    return;
  }
  out += '"';
  for (char c : cell) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}
