#include "exchange/csv_reader.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "text/utf8.h"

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

// The first byte at or after pos that ends an unquoted cell, or the end:
// eight bytes at a time, since most cells are short and most bytes none.
std::size_t StopAfter(const CsvReader& r, std::size_t pos) {
  const std::string_view d = r.Data;
  constexpr std::uint64_t Ones = 0x0101010101010101u, Highs = 0x8080808080808080u;
  const std::uint64_t sep = Ones * static_cast<unsigned char>(r.Separator);
  while (pos + 8 <= d.size()) {
    std::uint64_t w;
    std::memcpy(&w, d.data() + pos, 8);
    std::uint64_t hit = 0;
    for (std::uint64_t x : {w ^ sep, w ^ (Ones * '\n'), w ^ (Ones * '\r'), w ^ (Ones * '"')})
      hit |= (x - Ones) & ~x & Highs;  // a zero byte of x: a byte equal to the one looked for
    if (hit != 0) return pos + static_cast<std::size_t>(std::countr_zero(hit)) / 8;
    pos += 8;
  }
  while (pos < d.size() && !r.Stops[static_cast<unsigned char>(d[pos])]) ++pos;
  return pos;
}

bool LoneCr(std::string_view d, std::size_t pos) {
  return d[pos] == '\r' && (pos + 1 == d.size() || d[pos + 1] != '\n');
}

// A quoted cell from just behind its opening mark to just behind its
// closing one; escaped tells whether it holds doubled marks.
bool QuotedCell(CsvReader& r, std::string_view& cell, bool& escaped) {
  const std::string_view d = r.Data;
  std::size_t start = r.Pos, pos = r.Pos;
  escaped = false;
  for (;; ++pos) {
    if (pos == d.size()) return false;
    char c = d[pos];
    if (c == '"') {
      if (pos + 1 < d.size() && d[pos + 1] == '"') {
        escaped = true;
        ++pos;
        continue;
      }
      break;
    }
    if (c == '\n' || LoneCr(d, pos)) ++r.Line;
  }
  cell = d.substr(start, pos - start);
  r.Pos = pos + 1;
  return true;
}

void Unescape(std::string_view raw, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < raw.size(); ++i) {
    out += raw[i];
    if (raw[i] == '"') ++i;  // the second of a doubled mark
  }
}

// The cell at the reader's place, the index-th of its row; the problem when
// its quoting is bad.
const char* ReadCell(CsvReader& r, std::size_t index, std::string_view& cell) {
  const std::string_view d = r.Data;
  if (r.Pos < d.size() && d[r.Pos] == '"') {
    std::size_t opened = r.Line;
    ++r.Pos;
    bool escaped = false;
    if (!QuotedCell(r, cell, escaped)) {
      r.Line = opened;
      return UnclosedQuote;
    }
    if (r.Pos < d.size() && d[r.Pos] != r.Separator && !LineEndAt(d, r.Pos))
      return "за закрывающей кавычкой нет ни разделителя, ни конца строки";
    if (escaped && index < r.MaxCells) {
      if (r.Unescaped.size() == r.EscapedAt.size()) r.Unescaped.emplace_back();
      Unescape(cell, r.Unescaped[r.EscapedAt.size()]);
      r.EscapedAt.push_back(index);
    }
    return nullptr;
  }
  // A local position: the bytes read could otherwise alias the reader's.
  std::size_t start = r.Pos, pos = StopAfter(r, r.Pos);
  r.Pos = pos;
  if (pos < d.size() && d[pos] == '"') return "кавычка внутри ячейки, которая не взята в кавычки";
  cell = d.substr(start, pos - start);
  return nullptr;
}

}  // namespace

CsvStep NextCsvRow(CsvReader& r, std::vector<std::string_view>& cells, std::size_t& count,
                   std::size_t& line, const char*& problem) {
  const std::string_view d = r.Data;
  count = 0;
  problem = nullptr;
  if (!r.Ready) {
    for (unsigned char c :
         {static_cast<unsigned char>(r.Separator), static_cast<unsigned char>('\n'),
          static_cast<unsigned char>('\r'), static_cast<unsigned char>('"')})
      r.Stops[c] = true;
    r.Ready = true;
  }
  while (r.Pos < d.size() && LineEndAt(d, r.Pos)) SkipLineEnd(r);
  if (r.Pos == d.size()) return CsvStep::End;
  line = r.Line;
  r.EscapedAt.clear();
  std::string_view dropped;
  for (;;) {
    if (count == cells.size() && count < r.MaxCells) cells.emplace_back();
    problem = ReadCell(r, count, count < r.MaxCells ? cells[count] : dropped);
    if (problem != nullptr) return CsvStep::BadQuoting;
    ++count;
    if (r.Pos == d.size() || d[r.Pos] != r.Separator) break;
    ++r.Pos;
  }
  if (r.Pos < d.size()) SkipLineEnd(r);
  // Only now: the room of the unescaped cells may have moved while the row grew.
  for (std::size_t k = 0; k < r.EscapedAt.size(); ++k) cells[r.EscapedAt[k]] = r.Unescaped[k];
  return CsvStep::Row;
}

void SkipEmptyLines(CsvReader& r, bool final) {
  const std::string_view d = r.Data;
  while (r.Pos < d.size() && LineEndAt(d, r.Pos) &&
         (final || r.Pos + 1 < d.size() || d[r.Pos] == '\n'))
    SkipLineEnd(r);
}

char DetectSeparator(std::string_view data) {
  bool quoted = false;
  for (char c : data) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == ',' || c == ';' || c == '\t') return c;
    if (c == '\n' || c == '\r') break;
  }
  return ',';
}

namespace {

// The line of the byte at pos, counted on from the line of the byte at from.
std::size_t LineAt(std::string_view data, std::size_t from, std::size_t line, std::size_t pos) {
  for (std::size_t i = from; i < pos; ++i) {
    if (data[i] == '\n' || LoneCr(data, i)) ++line;
  }
  return line;
}

}  // namespace

std::vector<std::size_t> InvalidUtf8Lines(std::string_view data) {
  std::vector<std::size_t> lines;
  std::size_t counted = 0, line = 1;  // line is the line of the byte at counted
  std::size_t pos = 0;
  while (pos < data.size()) {
    std::size_t start = pos;
    char32_t c = 0;
    if (DecodeUtf8(data, pos, c)) continue;
    line = LineAt(data, counted, line, start);
    counted = start;
    if (lines.empty() || lines.back() != line) lines.push_back(line);
  }
  return lines;
}
