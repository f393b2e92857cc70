/*
 * Matches the cells of a header row with the names in the column table. CheckHeader is the full
 * check: it fills columnOf, which tells the column of each cell by position, and gathers the
 * problems or, for a good header, the notes. HeaderNamesKnown only tries an encoding and a
 * separator on the raw text with a reader of its own, and reports nothing. Both look names up
 * through ColumnNamed.
 */
#include "exchange/csv_header.h"

#include "exchange/csv_cells.h"
#include "exchange/csv_columns.h"
#include "exchange/csv_problems.h"
#include "exchange/csv_reader.h"
#include "register/student_rec.h"
#include "text/cp866.h"

namespace {

// The column that a header cell names (UTF-8 in name), ColumnCount for none.
int ColumnNamed(std::string_view cell, bool cp866, std::string& name) {
  name = Trimmed(cell);
  if (cp866) name = Cp866ToUtf8(name);
  int column = 0;
  while (column < ColumnCount && ColumnName(column) != name) ++column;
  return column;
}

// Someone who typed the header needs the names, spelt as export writes them.
std::string ColumnNamesProblem() {
  std::string names;
  for (int column = 0; column < ColumnCount; ++column)
    names += (column == 0 ? "«" : ", «") + ColumnName(column) + "»";
  return "названия столбцов: " + names;
}

// Which column each cell names; false when one names none or one named before.
bool NamedColumns(const std::vector<std::string_view>& cells, std::size_t count, std::size_t line,
                  bool cp866, bool (&seen)[ColumnCount], std::vector<int>& columnOf,
                  std::vector<std::string>& problems) {
  bool ok = true;
  bool unknown = false;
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
    // Pushed for bad cells too, as ColumnCount when unknown, so that columnOf[i] stays the column
    // of cells[i].
    columnOf.push_back(column);
  }
  // Once after all cells, so that several unknown names bring the long list only once.
  if (unknown) problems.push_back(ColumnNamesProblem());
  return ok;
}

// Notes on the columns that are in the file yet not imported.
void NoteIgnoredColumns(const bool (&seen)[ColumnCount], CommandIo& io) {
  constexpr int ordinal = ColumnOfKind(CellKind::Ordinal);
  constexpr int deleted = ColumnOfKind(CellKind::Deleted);
  if (seen[ordinal])
    io.Errors.push_back("столбец «" + ColumnName(ordinal) +
                        "» не учитывается: новые записи получают номера по порядку");
  if (seen[deleted])
    io.Errors.push_back("столбец «" + ColumnName(deleted) +
                        "» не учитывается: все строки добавляются как действующие записи");
}

}  // namespace

bool CheckHeader(const std::vector<std::string_view>& cells, std::size_t count, std::size_t line,
                 bool cp866, std::vector<int>& columnOf, std::vector<std::string>& problems,
                 CommandIo& io) {
  bool seen[ColumnCount] = {};
  columnOf.clear();
  // The reader counts every cell but keeps only the first MaxCells, so count can exceed
  // cells.size(): with room for 20 and a row of 22, NamedColumns would read past the end.
  if (count > cells.size()) {
    problems.push_back(LineText(line) + ": ячеек " + std::to_string(count) +
                       ", а столбцов в таблице " + std::to_string(ColumnCount));
    return false;
  }
  bool ok = NamedColumns(cells, count, line, cp866, seen, columnOf, problems);
  // A student without a surname cannot be told from another.
  constexpr int surname = ColumnOfField(offsetof(StudentRec, SecName));
  // Asked only when all names were good, since a misspelt surname column has already been reported
  // as unknown.
  if (ok && !seen[surname]) {
    problems.push_back(LineText(line) + ": нет столбца «" + ColumnName(surname) + "»");
    ok = false;
  }
  if (ok) NoteIgnoredColumns(seen, io);
  return ok;
}

bool HeaderNamesKnown(std::string_view text, char separator, bool cp866) {
  CsvReader reader;
  reader.Data = text;
  reader.Separator = separator != 0 ? separator : DetectSeparator(text);
  std::vector<std::string_view> cells;
  std::size_t count = 0, line = 0;
  const char* problem = nullptr;
  // An empty text or bad quoting in the header says nothing about its names, so it does not count
  // against the encoding or separator.
  if (NextCsvRow(reader, cells, count, line, problem) != CsvStep::Row) return true;
  std::string name;
  for (std::size_t i = 0; i < count && i < cells.size(); ++i)
    if (ColumnNamed(cells[i], cp866, name) == ColumnCount) return false;
  return true;
}
