#include "exchange/csv_records.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "exchange/csv_cells.h"
#include "exchange/csv_columns.h"
#include "exchange/csv_reader.h"
#include "exchange/table_encoding.h"
#include "exchange/formula_guard.h"
#include "os/stop_request.h"
#include "register/register_access.h"
#include "register/slot_for.h"
#include "text/cp866.h"

namespace {

std::string LineText(std::size_t line) {
  return "строка " + std::to_string(line);
}

struct RowChecker {
  RowChecker(bool cp866, bool raw, std::vector<std::string>& problems)
      : Cp866(cp866), Raw(raw), Problems(problems) {}
  bool Cp866;
  bool Raw;
  std::vector<int> ColumnOf;           // by cell
  std::vector<std::string>& Problems;  // of the row
  std::size_t Line = 0;
  int Marks[SubjectCount + 1] = {};  // by subject; -1: none
  std::string Problem;
  bool Bad = false;

  void Report(int column, const std::string& why) {
    Problems.push_back(LineText(Line) + ", столбец «" + ColumnName(column) + "»: " + why);
    Bad = true;
  }

  std::string Range(const CsvColumn& c, std::string_view cell) const {
    return "от 0 до " + std::to_string(c.Capacity) + ", а не " + Shown(cell, Cp866);
  }

  void Cell(int column, std::string_view cell, StudentRec& rec) {
    const CsvColumn& c = CsvColumns[column];
    std::uint8_t* at = reinterpret_cast<std::uint8_t*>(&rec) + c.Offset;
    bool empty = false;
    unsigned value = 0;
    switch (c.Kind) {
      case CellKind::Deleted:
      case CellKind::Ordinal:
        // Not imported, yet part of the file: it must be UTF-8 like the rest.
        if (!Cp866 && !ValidUtf8(cell)) Bad = true;
        break;
      case CellKind::TextField:
        if (!Raw) cell = WithoutFormulaGuard(cell, Cp866);
        if (!CellText(cell, Cp866, at + 1, c.Capacity, at[0], Problem))
          Report(column, Problem);
        else if (c.Offset == offsetof(StudentRec, SecName) && Trimmed(cell).empty())
          Report(column, "нет фамилии");
        break;
      case CellKind::NumberField:
        if (CellNumber(cell, c.Capacity, empty, value)) {
          std::uint16_t n = static_cast<std::uint16_t>(value);
          std::memcpy(at, &n, sizeof n);
        } else {
          Report(column, "нужно целое число " + Range(c, cell));
        }
        break;
      case CellKind::Mark:
        if (!CellNumber(cell, c.Capacity, empty, value))
          Report(column, "оценка — пусто или целое число " + Range(c, cell));
        else if (!empty)
          Marks[c.Subject] = static_cast<int>(value);
        break;
    }
  }

  // False when the row is bad.
  bool Check(std::size_t line, const std::vector<std::string_view>& cells, std::size_t count,
             StudentRec& rec) {
    Bad = false;
    Line = line;
    if (count != ColumnOf.size()) {
      Problems.push_back(LineText(line) + ": ячеек " + std::to_string(count) +
                         ", а столбцов в заголовке " + std::to_string(ColumnOf.size()));
      return false;
    }
    rec = StudentRec{};
    for (int& m : Marks) m = -1;
    for (std::size_t i = 0; i < count; ++i) Cell(ColumnOf[i], cells[i], rec);
    // As the marks dialogue places subjects entered in catalogue order.
    for (int k = 1; k <= SubjectCount; ++k) {
      if (Marks[k] >= 0)
        StoreMark(rec.Marks, {static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(Marks[k])});
    }
    return !Bad;
  }
};

// The column that a header cell names (UTF-8 in name), ColumnCount for none.
int ColumnNamed(std::string_view cell, bool cp866, std::string& name) {
  name = Trimmed(cell);
  if (cp866) name = Cp866ToUtf8(name);
  int column = 0;
  while (column < ColumnCount && ColumnName(column) != name) ++column;
  return column;
}

// Problems go to problems, notes on columns that are not imported to io.
bool CheckHeader(const std::vector<std::string_view>& cells, std::size_t count, std::size_t line,
                 bool cp866, std::vector<int>& columnOf, std::vector<std::string>& problems,
                 CommandIo& io) {
  bool ok = true;
  bool unknown = false;
  bool seen[ColumnCount] = {};
  columnOf.clear();
  if (count > cells.size()) {
    problems.push_back(LineText(line) + ": ячеек " + std::to_string(count) +
                       ", а столбцов в таблице " + std::to_string(ColumnCount));
    return false;
  }
  for (std::size_t i = 0; i < count; ++i) {
    std::string name;
    int column = ColumnNamed(cells[i], cp866, name);
    if (column == ColumnCount) {
      problems.push_back(LineText(line) + ": неизвестный столбец " + Shown(cells[i], cp866));
      ok = false;
      unknown = true;
    } else if (seen[column]) {
      problems.push_back(LineText(line) + ": столбец «" + name + "» повторяется");
      ok = false;
    }
    if (column < ColumnCount) seen[column] = true;
    columnOf.push_back(column);
  }
  if (unknown) {
    // Someone who typed the header needs the names, spelt as export writes them.
    std::string names;
    for (int column = 0; column < ColumnCount; ++column)
      names += (column == 0 ? "«" : ", «") + ColumnName(column) + "»";
    problems.push_back("названия столбцов: " + names);
  }
  // A student without a surname cannot be told from another.
  constexpr int surname = ColumnOfField(offsetof(StudentRec, SecName));
  if (ok && !seen[surname]) {
    problems.push_back(LineText(line) + ": нет столбца «" + ColumnName(surname) + "»");
    ok = false;
  }
  constexpr int ordinal = ColumnOfKind(CellKind::Ordinal);
  constexpr int deleted = ColumnOfKind(CellKind::Deleted);
  if (ok && seen[ordinal])
    io.Errors.push_back("столбец «" + ColumnName(ordinal) +
                        "» не учитывается: новые записи получают номера по порядку");
  if (ok && seen[deleted])
    io.Errors.push_back("столбец «" + ColumnName(deleted) +
                        "» не учитывается: все строки добавляются как действующие записи");
  return ok;
}

// Rows of separators alone, as a spreadsheet leaves below its table, are no
// students.
bool NoValue(const std::vector<std::string_view>& cells, std::size_t count) {
  return std::all_of(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(count),
                     [](std::string_view c) { return c.empty(); });
}

// The file's bytes, read as they are needed into one buffer that holds the
// row being read and what follows it, not the file.
struct Feed {
  explicit Feed(const CsvSource& source) : Source(source) {}
  const CsvSource& Source;
  std::string Buffer;
  std::size_t Size = 0;  // of Buffer that holds the file's bytes
  bool End = false;      // Buffer holds the file up to its end
  bool Failed = false;

  // Keeps the bytes from the reader's place on and reads more behind them
  // while fewer than a row's longest are there.
  bool Fill(CsvReader& r) {
    if (End || Size - r.Pos > MaxCsvRowBytes + 1) return true;
    std::memmove(Buffer.data(), Buffer.data() + r.Pos, Size - r.Pos);
    Size -= r.Pos;
    r.Pos = 0;
    if (Buffer.size() < Size + CsvChunkBytes) Buffer.resize(Size + CsvChunkBytes);
    std::size_t got = 0;
    if (!Source(Buffer.data() + Size, CsvChunkBytes, got)) {
      Failed = true;
      return false;
    }
    Size += got;
    End = got < CsvChunkBytes;
    r.Data = std::string_view(Buffer.data(), Size);
    return true;
  }
};

// Problem lines as they come, at most ShownProblems of them; the rest are counted.
struct Report {
  explicit Report(CommandIo& io) : Io(io) {}
  CommandIo& Io;
  std::size_t Hidden = 0, HiddenNotes = 0, Shown = 0;
  void Add(std::string line, bool note = false) {
    if (Shown < CsvShownProblems) {
      Io.Errors.push_back(std::move(line));
      ++Shown;
    } else {
      ++(note ? HiddenNotes : Hidden);
    }
  }
  void Finish() {
    if (Hidden > 0) Io.Errors.push_back("и ещё " + std::to_string(Hidden) + " ошибок");
    if (HiddenNotes > 0)
      Io.Errors.push_back("и ещё строк без значений пропущено: " + std::to_string(HiddenNotes));
  }
};

// A row's problems, or, when its bytes are not all UTF-8, its lines that hold
// such bytes: every byte of a row is checked in its cell or is a sign of the
// layout, so those bytes make it fail somewhere.
void ReportRow(std::string_view bytes, std::size_t line, bool cp866,
               std::vector<std::string>& problems, Report& report) {
  if (problems.empty()) return;
  std::vector<std::size_t> bad = cp866 ? std::vector<std::size_t>() : InvalidUtf8Lines(bytes);
  if (!bad.empty()) {
    problems.clear();
    for (std::size_t at : bad)
      problems.push_back(LineText(line + at - 1) + ": байты не в кодировке UTF-8 (" +
                         EncodingHint(bytes) + ")");
  }
  for (std::string& p : problems) report.Add(std::move(p));
  problems.clear();
}

CsvOutcome CheckedRows(const CsvSource& source, const CsvRules& rules,
                       std::vector<StudentRec>& records, std::vector<std::size_t>& lines,
                       std::size_t& stopLine, CommandIo& io) {
  Feed feed(source);
  CsvReader reader;
  if (!feed.Fill(reader)) return CsvOutcome::ReadFailed;
  std::string_view start = reader.Data;
  if (!rules.Cp866 && start.substr(0, 3) == "\xEF\xBB\xBF") reader.Pos = 3;
  reader.Separator =
      rules.Separator != 0 ? rules.Separator : DetectSeparator(start.substr(reader.Pos));
  reader.MaxCells = ColumnCount + 1;
  std::vector<std::string_view> cells;
  std::vector<std::string> problems;
  Report report(io);
  RowChecker checker(rules.Cp866, rules.Raw, problems);
  bool header = true, ok = true;
  std::uint64_t rows = 0;
  StudentRec rec;
  for (;;) {
    // Enough of the file behind the empty lines for a whole row.
    for (;;) {
      if (!feed.Fill(reader)) return CsvOutcome::ReadFailed;
      SkipEmptyLines(reader, feed.End);
      if (feed.End || feed.Size - reader.Pos > MaxCsvRowBytes + 1) break;
    }
    std::size_t count = 0, line = 0, from = reader.Pos;
    const char* problem = nullptr;
    CsvStep step = NextCsvRow(reader, cells, count, line, problem);
    if (step == CsvStep::End) break;
    if (reader.Pos - from > MaxCsvRowBytes) {
      report.Add(LineText(line) + ": строка длиннее " + std::to_string(MaxCsvRowBytes) +
                 " байт (кавычка не закрыта?); дальше файл не читается");
      report.Finish();
      return CsvOutcome::Bad;
    }
    // By its text: the Windows linker keeps a copy of the literal for each file.
    if (step == CsvStep::BadQuoting && problem != nullptr && std::string_view(problem) == UnclosedQuote &&
        !feed.End) {
      report.Add(LineText(line) + ": кавычка открыта и не закрыта на " +
                 std::to_string(MaxCsvRowBytes) + " байт; дальше файл не читается");
      report.Finish();
      return CsvOutcome::Bad;
    }
    if (step == CsvStep::BadQuoting) {
      problems.push_back(LineText(reader.Line) + ": " + problem);
      ReportRow(reader.Data.substr(from, reader.Pos - from), line, rules.Cp866, problems, report);
      ok = false;
      break;
    }
    std::string_view bytes = reader.Data.substr(from, reader.Pos - from);
    if (header) {
      header = false;
      bool good = CheckHeader(cells, count, line, rules.Cp866, checker.ColumnOf, problems, io);
      ReportRow(bytes, line, rules.Cp866, problems, report);
      if (good) continue;
      report.Finish();
      return CsvOutcome::Bad;
    }
    if (count <= cells.size() && NoValue(cells, count)) {
      report.Add(LineText(line) + ": ни одного значения, строка пропущена", true);
      continue;
    }
    if (++rows > rules.Room) {
      stopLine = line;
      report.Finish();
      return CsvOutcome::Full;
    }
    if (rows % 4096 == 0 && StopRequested()) return CsvOutcome::Stopped;
    if (checker.Check(line, cells, count, rec)) {
      // Once a row is bad nothing is added: the rest are only checked.
      if (ok) {
        records.push_back(rec);
        lines.push_back(line);
      }
    } else {
      ReportRow(bytes, line, rules.Cp866, problems, report);
      ok = false;
      std::vector<StudentRec>().swap(records);
      std::vector<std::size_t>().swap(lines);
    }
  }
  if (header) {
    io.Errors.push_back("в файле нет строки заголовка");
    return CsvOutcome::Bad;
  }
  report.Finish();
  return ok ? CsvOutcome::Good : CsvOutcome::Bad;
}

}  // namespace

bool HeaderNamesKnown(std::string_view text, char separator, bool cp866) {
  CsvReader reader;
  reader.Data = text;
  reader.Separator = separator != 0 ? separator : DetectSeparator(text);
  std::vector<std::string_view> cells;
  std::size_t count = 0, line = 0;
  const char* problem = nullptr;
  if (NextCsvRow(reader, cells, count, line, problem) != CsvStep::Row) return true;
  std::string name;
  for (std::size_t i = 0; i < count && i < cells.size(); ++i)
    if (ColumnNamed(cells[i], cp866, name) == ColumnCount) return false;
  return true;
}

CsvOutcome CsvRecords(const CsvSource& source, const CsvRules& rules,
                      std::vector<StudentRec>& records, std::vector<std::size_t>& lines,
                      std::size_t& stopLine, CommandIo& io) {
  records.clear();
  lines.clear();
  stopLine = 0;
  CsvOutcome outcome = CheckedRows(source, rules, records, lines, stopLine, io);
  if (outcome != CsvOutcome::Good) {
    std::vector<StudentRec>().swap(records);
    std::vector<std::size_t>().swap(lines);
  }
  return outcome;
}

bool CsvRecords(std::string_view file, const CsvRules& rules, std::vector<StudentRec>& records,
                CommandIo& io) {
  std::size_t at = 0, stopLine = 0;
  std::vector<std::size_t> lines;
  CsvSource source = [&](char* into, std::size_t count, std::size_t& got) {
    got = std::min(count, file.size() - at);
    std::memcpy(into, file.data() + at, got);
    at += got;
    return true;
  };
  return CsvRecords(source, rules, records, lines, stopLine, io) == CsvOutcome::Good;
}
