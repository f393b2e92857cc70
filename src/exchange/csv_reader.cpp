#include "exchange/csv_reader.h"

#include "console/utf8.h"

namespace {

bool LineEndAt(std::string_view d, std::size_t pos) {
  return d[pos] == '\n' || d[pos] == '\r';
}

// Moves past the line end at pos.
void SkipLineEnd(CsvReader& r) {
  if (r.Data[r.Pos] == '\r' && r.Pos + 1 < r.Data.size() && r.Data[r.Pos + 1] == '\n') ++r.Pos;
  ++r.Pos;
  ++r.Line;
}

std::string& NextCell(std::vector<std::string>& cells, std::size_t& count) {
  if (count == cells.size()) cells.emplace_back();
  std::string& cell = cells[count++];
  cell.clear();
  return cell;
}

// A quoted cell from just behind its opening mark to just behind its closing one.
bool QuotedCell(CsvReader& r, std::string& cell) {
  const std::string_view d = r.Data;
  for (;;) {
    if (r.Pos == d.size()) return false;
    char c = d[r.Pos];
    if (c == '"') {
      if (r.Pos + 1 < d.size() && d[r.Pos + 1] == '"') {
        cell += '"';
        r.Pos += 2;
        continue;
      }
      ++r.Pos;
      return true;
    }
    if (c == '\n' || (c == '\r' && (r.Pos + 1 == d.size() || d[r.Pos + 1] != '\n'))) ++r.Line;
    cell += c;
    ++r.Pos;
  }
}

}  // namespace

CsvStep NextCsvRow(CsvReader& r, std::vector<std::string>& cells, std::size_t& count,
                   std::size_t& line, const char*& problem) {
  const std::string_view d = r.Data;
  count = 0;
  problem = nullptr;
  while (r.Pos < d.size() && LineEndAt(d, r.Pos)) SkipLineEnd(r);
  if (r.Pos == d.size()) return CsvStep::End;
  line = r.Line;
  for (;;) {
    std::string& cell = NextCell(cells, count);
    if (r.Pos < d.size() && d[r.Pos] == '"') {
      std::size_t opened = r.Line;
      ++r.Pos;
      if (!QuotedCell(r, cell)) {
        r.Line = opened;
        problem = "кавычка открыта и не закрыта до конца файла";
        return CsvStep::BadQuoting;
      }
      if (r.Pos < d.size() && d[r.Pos] != r.Separator && !LineEndAt(d, r.Pos)) {
        problem = "за закрывающей кавычкой нет ни разделителя, ни конца строки";
        return CsvStep::BadQuoting;
      }
    } else {
      std::size_t start = r.Pos;
      while (r.Pos < d.size() && d[r.Pos] != r.Separator && !LineEndAt(d, r.Pos)) {
        if (d[r.Pos] == '"') {
          problem = "кавычка внутри ячейки, которая не взята в кавычки";
          return CsvStep::BadQuoting;
        }
        ++r.Pos;
      }
      cell.assign(d.substr(start, r.Pos - start));
    }
    if (r.Pos == d.size()) return CsvStep::Row;
    if (d[r.Pos] == r.Separator) {
      ++r.Pos;
      continue;
    }
    SkipLineEnd(r);
    return CsvStep::Row;
  }
}

char DetectSeparator(std::string_view data) {
  bool quoted = false;
  for (char c : data) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == ',' || c == ';') return c;
    if (c == '\n' || c == '\r') break;
  }
  return ',';
}

std::vector<std::size_t> InvalidUtf8Lines(std::string_view data) {
  std::vector<std::size_t> lines;
  std::size_t line = 1;
  std::size_t pos = 0;
  while (pos < data.size()) {
    auto b = static_cast<unsigned char>(data[pos]);
    if (b < 0x80) {
      ++pos;
      if (b == '\n' || (b == '\r' && (pos == data.size() || data[pos] != '\n'))) ++line;
      continue;
    }
    char32_t c = 0;
    if (!DecodeUtf8(data, pos, c) && (lines.empty() || lines.back() != line)) lines.push_back(line);
  }
  return lines;
}
