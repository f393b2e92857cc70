#include "exchange/csv_records.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "exchange/csv_cells.h"
#include "exchange/csv_columns.h"
#include "exchange/csv_reader.h"
#include "exchange/formula_guard.h"
#include "register/register_access.h"
#include "register/slot_for.h"
#include "text/cp866.h"

namespace {

std::string LineText(std::size_t line) {
  return "строка " + std::to_string(line);
}

struct RowChecker {
  RowChecker(bool cp866, bool raw, CommandIo& io) : Cp866(cp866), Raw(raw), Io(io) {}
  bool Cp866;
  bool Raw;
  std::vector<int> ColumnOf;  // by cell
  CommandIo& Io;
  std::size_t Line = 0;
  int Marks[SubjectCount + 1] = {};  // by subject; -1: none
  std::string Problem;
  bool Bad = false;

  void Report(int column, const std::string& why) {
    Io.Errors.push_back(LineText(Line) + ", столбец «" + ColumnName(column) + "»: " + why);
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
      Io.Errors.push_back(LineText(line) + ": ячеек " + std::to_string(count) +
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

bool CheckHeader(const std::vector<std::string_view>& cells, std::size_t count, std::size_t line,
                 bool cp866, std::vector<int>& columnOf, CommandIo& io) {
  bool ok = true;
  bool unknown = false;
  bool seen[ColumnCount] = {};
  columnOf.clear();
  for (std::size_t i = 0; i < count; ++i) {
    std::string name(Trimmed(cells[i]));
    if (cp866) name = Cp866ToUtf8(name);
    int column = 0;
    while (column < ColumnCount && ColumnName(column) != name) ++column;
    if (column == ColumnCount) {
      io.Errors.push_back(LineText(line) + ": неизвестный столбец " + Shown(cells[i], cp866));
      ok = false;
      unknown = true;
    } else if (seen[column]) {
      io.Errors.push_back(LineText(line) + ": столбец «" + name + "» повторяется");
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
    io.Errors.push_back("названия столбцов: " + names);
  }
  // A student without a surname cannot be told from another.
  constexpr int surname = ColumnOfField(offsetof(StudentRec, SecName));
  if (ok && !seen[surname]) {
    io.Errors.push_back(LineText(line) + ": нет столбца «" + ColumnName(surname) + "»");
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

bool CheckedRows(std::string_view file, char separator, bool cp866, bool raw,
                 std::vector<StudentRec>& records, std::vector<std::size_t>& lines, CommandIo& io) {
  CsvReader reader;
  reader.Data = file;
  reader.Separator = separator != 0 ? separator : DetectSeparator(file);
  std::vector<std::string_view> cells;
  std::size_t count = 0, line = 0;
  const char* problem = nullptr;
  CsvStep step = NextCsvRow(reader, cells, count, line, problem);
  if (step == CsvStep::End) {
    io.Errors.push_back("в файле нет строки заголовка");
    return false;
  }
  RowChecker checker(cp866, raw, io);
  if (step == CsvStep::Row && !CheckHeader(cells, count, line, cp866, checker.ColumnOf, io))
    return false;
  bool ok = true;
  while (step == CsvStep::Row) {
    step = NextCsvRow(reader, cells, count, line, problem);
    if (step != CsvStep::Row) break;
    if (NoValue(cells, count)) {
      io.Errors.push_back(LineText(line) + ": ни одного значения, строка пропущена");
      continue;
    }
    // A row is some 16 bytes at the least; more rows than MaxRecords are refused anyway.
    if (records.empty()) records.reserve(std::min<std::size_t>(file.size() / 16 + 1, MaxRecords));
    if (!checker.Check(line, cells, count, records.emplace_back())) {
      records.pop_back();
      ok = false;
    } else {
      lines.push_back(line);
    }
  }
  if (step == CsvStep::BadQuoting) {
    io.Errors.push_back(LineText(reader.Line) + ": " + problem);
    ok = false;
  }
  return ok;
}

}  // namespace

bool CsvRecords(std::string_view file, char separator, bool cp866, std::vector<StudentRec>& records,
                CommandIo& io, bool raw, std::vector<std::size_t>* lines) {
  records.clear();
  std::vector<std::size_t> rowLines;
  if (!cp866 && file.substr(0, 3) == "\xEF\xBB\xBF") file.remove_prefix(3);
  std::size_t before = io.Errors.size();
  bool ok = CheckedRows(file, separator, cp866, raw, records, rowLines, io);
  // Every byte of a file is checked in its cell or is a sign of the layout,
  // so bytes that are not UTF-8 make the check fail somewhere; the file is
  // then reported by its lines that hold them, not by its cells.
  if (!ok && !cp866) {
    std::vector<std::size_t> bad = InvalidUtf8Lines(file);
    if (!bad.empty()) io.Errors.resize(before);
    for (std::size_t line : bad)
      io.Errors.push_back(LineText(line) +
                          ": байты не в кодировке UTF-8 (файл в коде 866? тогда --encoding cp866)");
  }
  if (!ok) records.clear();
  if (lines != nullptr) *lines = ok ? std::move(rowLines) : std::vector<std::size_t>{};
  return ok;
}
