/*
 * Turns the text of a marks sheet into rows matched to live records. ReadSheetRows takes one CSV
 * row at a time: the first goes to Header, which fills ColumnOf, and the later ones to Row, which
 * reads its cells by that map. Row checks the cells, then the number, the surname and repeats, and
 * keeps a row that passes them all. A problem goes to io.Errors and sets Bad, but the next row is
 * still read, so one run can report the problems of many rows.
 */
#include "exchange/marks_sheet_rows.h"

#include <cstddef>

#include "exchange/csv_cells.h"
#include "exchange/csv_columns.h"
#include "exchange/csv_problems.h"
#include "exchange/csv_reader.h"
#include "exchange/edit_record.h"
#include "exchange/text_fold.h"
#include "text/cp866.h"

namespace {

struct SheetReader {
  const TableText& Table;
  CommandIo& Io;
  std::vector<int> ColumnOf;  // by cell; -1 for a column that is not read
  bool Bad = false;

  void Problem(const std::string& text) {
    Io.Errors.push_back(text);
    Bad = true;
  }
  void CellProblem(std::size_t line, int column, const std::string& why) {
    Problem(LineText(line) + ", столбец «" + ColumnName(column) + "»: " + why);
  }

  bool Header(const std::vector<std::string_view>& cells, std::size_t count, std::size_t line) {
    constexpr int number = ColumnOfKind(CellKind::Ordinal);
    constexpr int surname = ColumnOfField(offsetof(StudentRec, SecName));
    constexpr int name = ColumnOfField(offsetof(StudentRec, Name));
    constexpr int patronymic = ColumnOfField(offsetof(StudentRec, Patronymic));
    bool seen[ColumnCount] = {};
    for (std::size_t i = 0; i < count && i < cells.size(); ++i) {
      std::string n(Trimmed(cells[i]));
      // ColumnName gives UTF-8, so a header in code page 866 is converted first; the comparison is
      // exact, letter case included.
      if (Table.Cp866) n = Cp866ToUtf8(n);
      int c = 0;
      while (c < ColumnCount && ColumnName(c) != n) ++c;
      // c equals ColumnCount when no name matched, so the bound is tested before CsvColumns[c] is
      // read.
      bool read = c < ColumnCount && (c == number || c == surname || c == name || c == patronymic ||
                                      CsvColumns[c].Kind == CellKind::Mark);
      if (!read) {
        Problem(LineText(line) + ": столбца " + Shown(cells[i], Table.Cp866) +
                " в ведомости быть не может");
      } else if (seen[c]) {
        Problem(LineText(line) + ": столбец «" + n + "» повторяется");
      } else {
        seen[c] = true;
      }
      // A refused column gets an entry too: entry i must belong to cell i, and the size is the
      // width that rows are held to.
      ColumnOf.push_back(read ? c : -1);
    }
    for (int c : {number, surname})
      if (!seen[c]) Problem(LineText(line) + ": нет столбца «" + ColumnName(c) + "»");
    return !Bad;
  }

  // The row's record by number and surname, and its marks.
  // Where a row's number and surname stand, and the surname it gives.
  struct Named {
    int NumberColumn = -1, SurnameColumn = -1;
    std::string_view Surname;
  };

  // The row's number and marks into row; false when a cell is bad.
  bool Cells(const std::vector<std::string_view>& cells, std::size_t count, SheetRow& row,
             Named& named) {
    // A bad cell does not end the loop, so all the bad cells of a row are reported at once.
    bool good = true;
    for (std::size_t i = 0; i < count; ++i) {
      int c = ColumnOf[i];
      if (c < 0) continue;
      // Name and patronymic columns match no branch below: they are allowed, but not compared with
      // the record.
      const CsvColumn& column = CsvColumns[c];
      bool empty = false;
      unsigned value = 0;
      if (column.Kind == CellKind::Ordinal) {
        named.NumberColumn = c;
        // 65535 is the most that row.Number holds, so the cast below loses nothing. An empty cell
        // is refused, since the row would name no record.
        if (!CellNumber(cells[i], 65535, empty, value) || empty) {
          CellProblem(row.Line, c, "нужен номер записи, а не " + Shown(cells[i], Table.Cp866));
          good = false;
        }
        row.Number = static_cast<std::uint16_t>(value);
      } else if (column.Offset == offsetof(StudentRec, SecName)) {
        named.SurnameColumn = c;
        named.Surname = cells[i];
      } else if (column.Kind == CellKind::Mark) {
        if (!MarkCell(cells[i], empty, value)) {
          CellProblem(row.Line, c,
                      "оценка — пусто, н/а или целое число от 0 до 15, а не " +
                          Shown(cells[i], Table.Cp866));
          good = false;
        } else if (!empty) {
          row.Mark[column.Subject] = static_cast<int>(value);
        }
      }
    }
    return good;
  }

  // A sheet sorted or shifted by hand would put marks on the wrong student.
  bool SameSurname(const SheetRow& row, const Named& named, const StudentRec& rec) {
    // The record's text is in code page 866, so the cell is brought to it before the comparison. A
    // cell that CellText cannot convert counts as another surname.
    FieldText<MaxTextLength> given{};
    std::string problem;
    Text theirs(Trimmed(FieldValue(rec.SecName)));
    bool same = CellText(Trimmed(named.Surname), Table.Cp866, given.Chars, MaxTextLength, given.Len,
                         problem) &&
                FoldedEqual(FieldValue(given), theirs);
    if (!same)
      CellProblem(row.Line, named.SurnameColumn,
                  Shown(Trimmed(named.Surname), Table.Cp866) + ", а у записи " +
                      std::to_string(row.Number) + " фамилия «" + Cp866ToUtf8(theirs) + "»");
    return same;
  }

  // The row's record by number and surname, and its marks.
  void Row(const std::vector<std::string_view>& cells, std::size_t count, std::size_t line,
           const std::map<std::uint16_t, const StudentRec*>& live,
           std::map<std::uint16_t, std::size_t>& lineOf, std::vector<SheetRow>& rows) {
    // Cells indexes ColumnOf by the cell's place, so a row of another width stops here, such as 4
    // cells under 5 columns.
    if (count != ColumnOf.size()) {
      Problem(LineText(line) + ": ячеек " + std::to_string(count) +
              ", а столбцов в заголовке " + std::to_string(ColumnOf.size()));
      return;
    }
    SheetRow row{line, 0, {}};
    // The braces above leave zeros, and 0 is a real value here (not rated), so -1 has to stand for
    // no mark given.
    for (int& m : row.Mark) m = -1;
    Named named;
    if (!Cells(cells, count, row, named)) return;
    auto found = live.find(row.Number);
    if (found == live.end()) {
      CellProblem(line, named.NumberColumn,
                  "нет живой записи с номером " + std::to_string(row.Number));
      return;
    }
    if (!SameSurname(row, named, *found->second)) return;
    auto [earlier, first] = lineOf.try_emplace(row.Number, line);
    if (!first) {
      CellProblem(line, named.NumberColumn,
                  "запись " + std::to_string(row.Number) + " уже была в строке " +
                      std::to_string(earlier->second));
      return;
    }
    rows.push_back(row);
  }

  // «н/а» in any case, or a whole number 0 to 15.
  bool MarkCell(std::string_view cell, bool& empty, unsigned& value) const {
    static const Text notRated = Utf8ToCp866("н/а");
    std::string_view t = Trimmed(cell);
    FieldText<8> text{};
    std::string problem;
    if (!t.empty() && CellText(t, Table.Cp866, text.Chars, sizeof text.Chars, text.Len, problem) &&
        FoldedEqual(FieldValue(text), notRated)) {
      // The same result as a typed 0: with empty false, Cells stores the 0, where an empty cell
      // would leave the subject alone.
      empty = false;
      value = 0;
      return true;
    }
    return CellNumber(cell, 15, empty, value);
  }
};

// A row of separators alone, such as ;;;, is blank too, and is skipped rather than reported for
// its missing number.
bool Blank(const std::vector<std::string_view>& cells, std::size_t count) {
  bool blank = true;
  for (std::size_t i = 0; i < count && i < cells.size(); ++i) blank &= Trimmed(cells[i]).empty();
  return blank;
}

}  // namespace

// On false, rows may still hold the rows that passed, so the result must be checked before they
// are used.
bool ReadSheetRows(const TableText& table, char separator,
                   const std::map<std::uint16_t, const StudentRec*>& live,
                   std::vector<SheetRow>& rows, CommandIo& io) {
  SheetReader sheet{table, io, {}, false};
  CsvReader reader;
  reader.Data = table.Text;
  reader.Separator = separator != 0 ? separator : DetectSeparator(table.Text);
  std::vector<std::string_view> cells;
  std::size_t count = 0, line = 0;
  const char* problem = nullptr;
  CsvStep step = NextCsvRow(reader, cells, count, line, problem);
  if (step == CsvStep::End) sheet.Problem("в файле нет строки заголовка");
  std::map<std::uint16_t, std::size_t> lineOf;
  if (step == CsvStep::Row && sheet.Header(cells, count, line)) {
    while ((step = NextCsvRow(reader, cells, count, line, problem)) == CsvStep::Row)
      if (!Blank(cells, count)) sheet.Row(cells, count, line, live, lineOf, rows);
  }
  // step is the last one taken, for the header or in the loop, so broken quoting in either is
  // reported here; the rows after it go unchecked.
  if (step == CsvStep::BadQuoting) sheet.Problem(LineText(reader.Line) + ": " + problem);
  return !sheet.Bad;
}
