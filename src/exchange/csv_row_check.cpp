/*
 * Checks the cells of one row by the kind of their columns and writes their values straight into
 * the bytes of a StudentRec. Check needs ColumnOf filled from the header; it runs Cell over the
 * row, and Report notes a problem and sets Bad without stopping, so one row can bring several
 * problems. Marks are collected by subject and stored after the last cell.
 */
#include "exchange/csv_row_check.h"

#include <cstring>

#include "exchange/csv_cells.h"
#include "exchange/csv_problems.h"
#include "exchange/formula_guard.h"
#include "register/slot_for.h"

void RowChecker::Report(int column, const std::string& why) {
  Problems.push_back(LineText(Line) + ", столбец «" + ColumnName(column) + "»: " + why);
  Bad = true;
}

std::string RowChecker::Range(const CsvColumn& c, std::string_view cell) const {
  return "от 0 до " + std::to_string(c.Capacity) + ", а не " + Shown(cell, Cp866);
}

void RowChecker::Cell(int column, std::string_view cell, StudentRec& rec) {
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
      // A text field is a length byte at the column's offset with its characters behind it, hence
      // at[0] and at + 1.
      if (!CellText(cell, Cp866, at + 1, c.Capacity, at[0], Problem))
        Report(column, Problem);
      else if (c.Offset == offsetof(StudentRec, SecName) && Trimmed(cell).empty())
        Report(column, "нет фамилии");
      break;
    case CellKind::NumberField:
      if (CellNumber(cell, c.Capacity, empty, value)) {
        std::uint16_t n = static_cast<std::uint16_t>(value);
        // Copied bytewise, so the field's offset needs no alignment.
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
      // An empty cell leaves the subject at -1, which keeps "no mark" apart from a mark of 0.
      break;
  }
}

bool RowChecker::Check(std::size_t line, const std::vector<std::string_view>& cells,
                       std::size_t count, StudentRec& rec) {
  Bad = false;
  Line = line;
  if (count != ColumnOf.size()) {
    Problems.push_back(LineText(line) + ": ячеек " + std::to_string(count) +
                       ", а столбцов в заголовке " + std::to_string(ColumnOf.size()));
    return false;
  }
  // The caller passes the same record for row after row, so values of the last row must not stay
  // in it.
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
