#include "exchange/marks_sheet.h"

#include <cstddef>
#include <map>
#include <vector>

#include "exchange/csv_cells.h"
#include "exchange/csv_columns.h"
#include "exchange/csv_reader.h"
#include "exchange/edit_record.h"
#include "exchange/locked_register.h"
#include "exchange/table_file.h"
#include "exchange/text_fold.h"
#include "register/io_message.h"
#include "register/name_with_initials.h"
#include "register/register_access.h"
#include "register/slot_for.h"
#include "text/cp866.h"

namespace {

std::string LineText(std::size_t line) {
  return "строка " + std::to_string(line);
}

// A row of the sheet: the record it names and the marks it gives.
struct SheetRow {
  std::size_t Line;
  std::uint16_t Number;
  int Mark[SubjectCount + 1];  // -1: the cell is empty
};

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
      if (Table.Cp866) n = Cp866ToUtf8(n);
      int c = 0;
      while (c < ColumnCount && ColumnName(c) != n) ++c;
      bool read = c < ColumnCount && (c == number || c == surname || c == name ||
                                      c == patronymic || CsvColumns[c].Kind == CellKind::Mark);
      if (!read) {
        Problem(LineText(line) + ": столбца " + Shown(cells[i], Table.Cp866) +
                " в ведомости быть не может");
      } else if (seen[c]) {
        Problem(LineText(line) + ": столбец «" + n + "» повторяется");
      } else {
        seen[c] = true;
      }
      ColumnOf.push_back(read ? c : -1);
    }
    for (int c : {number, surname})
      if (!seen[c]) Problem(LineText(line) + ": нет столбца «" + ColumnName(c) + "»");
    return !Bad;
  }

  // The row's record by number and surname, and its marks.
  void Row(const std::vector<std::string_view>& cells, std::size_t count, std::size_t line,
           const std::map<std::uint16_t, const StudentRec*>& live,
           std::map<std::uint16_t, std::size_t>& lineOf, std::vector<SheetRow>& rows) {
    if (count != ColumnOf.size()) {
      Problem(LineText(line) + ": ячеек " + std::to_string(count) + ", а столбцов в заголовке " +
              std::to_string(ColumnOf.size()));
      return;
    }
    SheetRow row{line, 0, {}};
    for (int& m : row.Mark) m = -1;
    std::string_view surnameCell;
    int numberColumn = -1, surnameColumn = -1;
    bool good = true;
    for (std::size_t i = 0; i < count; ++i) {
      int c = ColumnOf[i];
      if (c < 0) continue;
      const CsvColumn& column = CsvColumns[c];
      bool empty = false;
      unsigned value = 0;
      if (column.Kind == CellKind::Ordinal) {
        numberColumn = c;
        if (!CellNumber(cells[i], 65535, empty, value) || empty) {
          CellProblem(line, c, "нужен номер записи, а не " + Shown(cells[i], Table.Cp866));
          good = false;
        }
        row.Number = static_cast<std::uint16_t>(value);
      } else if (column.Offset == offsetof(StudentRec, SecName)) {
        surnameColumn = c;
        surnameCell = cells[i];
      } else if (column.Kind == CellKind::Mark) {
        if (!MarkCell(cells[i], empty, value)) {
          CellProblem(line, c,
                      "оценка — пусто, н/а или целое число от 0 до 15, а не " +
                          Shown(cells[i], Table.Cp866));
          good = false;
        } else if (!empty) {
          row.Mark[column.Subject] = static_cast<int>(value);
        }
      }
    }
    if (!good) return;
    auto found = live.find(row.Number);
    if (found == live.end()) {
      CellProblem(line, numberColumn, "нет живой записи с номером " + std::to_string(row.Number));
      return;
    }
    // A sheet sorted or shifted by hand would put marks on the wrong student.
    FieldText<MaxTextLength> given{};
    std::string problem;
    Text theirs(Trimmed(FieldValue(found->second->SecName)));
    bool same = CellText(Trimmed(surnameCell), Table.Cp866, given.Chars, MaxTextLength, given.Len,
                         problem) &&
                FoldedEqual(FieldValue(given), theirs);
    if (!same) {
      CellProblem(line, surnameColumn,
                  Shown(Trimmed(surnameCell), Table.Cp866) + ", а у записи " +
                      std::to_string(row.Number) + " фамилия «" + Cp866ToUtf8(theirs) + "»");
      return;
    }
    auto [earlier, first] = lineOf.try_emplace(row.Number, line);
    if (!first) {
      CellProblem(line, numberColumn,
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
      empty = false;
      value = 0;
      return true;
    }
    return CellNumber(cell, 15, empty, value);
  }
};

std::string MarkShown(int mark) {
  return mark < 0 ? "нет" : mark == 0 ? "н/а" : std::to_string(mark);
}

struct Change {
  RecordPos Pos;
  StudentRec Record;  // with the new marks
  std::string Line;
};

// The changes the rows make, in the order of the rows; false when a record
// has no slot left for a subject.
bool Changes(const std::vector<SheetRow>& rows,
             const std::map<std::uint16_t, std::pair<RecordPos, StudentRec>>& byNumber,
             std::vector<Change>& changes, CommandIo& io) {
  bool ok = true;
  for (const SheetRow& row : rows) {
    const auto& [pos, rec] = byNumber.at(row.Number);
    Change change{pos, rec, {}};
    for (int s = 1; s <= SubjectCount; ++s) {
      if (row.Mark[s] < 0) continue;
      int slot = SlotFor(change.Record.Marks, static_cast<std::uint8_t>(s));
      int old = slot != NoSlot && change.Record.Marks[slot - 1].Subject == s
                    ? change.Record.Marks[slot - 1].Mark
                    : -1;
      if (old == row.Mark[s]) continue;
      if (!StoreMark(change.Record.Marks,
                     {static_cast<std::uint8_t>(s), static_cast<std::uint8_t>(row.Mark[s])})) {
        io.Errors.push_back(LineText(row.Line) + ": у записи " + std::to_string(row.Number) +
                            " заняты все десять мест для оценок");
        ok = false;
        continue;
      }
      change.Line += (change.Line.empty() ? "" : ", ") + Cp866ToUtf8(Subjects[s]) + " " +
                     MarkShown(old) + ChangeArrow + MarkShown(row.Mark[s]);
    }
    if (!change.Line.empty()) {
      change.Line = Cp866ToUtf8(NameWithInitials(rec)) + ": " + change.Line;
      changes.push_back(change);
    }
  }
  return ok;
}

// Reads the sheet against the open register and stores or shows its marks.
int StoreOpen(const MarksOptions& options, const TableText& table, CommandIo& io) {
  std::map<std::uint16_t, std::pair<RecordPos, StudentRec>> byNumber;
  std::map<std::uint16_t, const StudentRec*> live;
  {
    std::vector<StudentRec> block(RecordsPerRead);
    RecordPos pos = 0;
    if (!SeekRecord(0)) {
      io.Errors.push_back(ReadFailedMessage(options.RegisterPath));
      return ExitProblems;
    }
    for (;;) {
      std::size_t whole = 0;
      if (!ReadRecords(block.data(), block.size(), whole)) {
        io.Errors.push_back(ReadFailedMessage(options.RegisterPath));
        return ExitProblems;
      }
      for (std::size_t i = 0; i < whole; ++i, ++pos)
        // The number by value: a field of the packed record takes no reference.
        if (block[i].Deleted == 0)
          byNumber.try_emplace(std::uint16_t{block[i].Number}, pos, block[i]);
      if (whole < block.size()) break;
    }
  }
  for (const auto& [number, found] : byNumber) live[number] = &found.second;

  SheetReader sheet{table, io, {}, false};
  CsvReader reader;
  reader.Data = table.Text;
  reader.Separator = options.Separator != 0 ? options.Separator : DetectSeparator(table.Text);
  std::vector<std::string_view> cells;
  std::size_t count = 0, line = 0;
  const char* problem = nullptr;
  CsvStep step = NextCsvRow(reader, cells, count, line, problem);
  if (step == CsvStep::End) sheet.Problem("в файле нет строки заголовка");
  std::vector<SheetRow> rows;
  std::map<std::uint16_t, std::size_t> lineOf;
  if (step == CsvStep::Row && sheet.Header(cells, count, line)) {
    while ((step = NextCsvRow(reader, cells, count, line, problem)) == CsvStep::Row) {
      bool blank = true;
      for (std::size_t i = 0; i < count && i < cells.size(); ++i) blank &= Trimmed(cells[i]).empty();
      if (!blank) sheet.Row(cells, count, line, live, lineOf, rows);
    }
  }
  if (step == CsvStep::BadQuoting) sheet.Problem(LineText(reader.Line) + ": " + problem);
  std::vector<Change> changes;
  if (sheet.Bad || !Changes(rows, byNumber, changes, io)) {
    ExplainHeader(table, options.Separator, io);
    io.Errors.push_back("в файле «" + options.Input + "» есть ошибки; оценки не записаны");
    return ExitProblems;
  }
  for (const Change& c : changes) io.Out += c.Line + "\n";
  if (changes.empty()) {
    io.Out += "оценки в ведомости те же, что в базе; база не изменена\n";
    return ExitOk;
  }
  if (options.DryRun) {
    io.Out += "проверка: оценки изменились бы у записей: " + std::to_string(changes.size()) +
              "; база не изменена\n";
    return ExitOk;
  }
  std::vector<RegisterPiece> pieces;
  for (const Change& c : changes)
    pieces.push_back({static_cast<std::uint64_t>(c.Pos) * RecordSize + offsetof(StudentRec, Marks),
                      &c.Record.Marks, sizeof c.Record.Marks});
  RegisterStatus written = WriteRegisterPieces(pieces);
  if (written != RegisterStatus::Done) {
    io.Out.clear();
    io.Errors.push_back(written == RegisterStatus::Stopped
                            ? std::string(StoppedMessage) + "; оценки не записаны"
                            : "ошибка ввода-вывода при записи файла базы «" +
                                  options.RegisterPath + "»; оценки не записаны");
    return ExitProblems;
  }
  io.Out += "оценки изменены у записей: " + std::to_string(changes.size()) + "\n";
  return ExitOk;
}

}  // namespace

int StoreSheetMarks(const MarksOptions& options, CommandIo& io) {
  TableText table;
  if (!ReadTableFile(options.Input, options.Encoding, table, io)) return ExitProblems;
  if (!OpenRegisterToChange(options.RegisterPath, !options.DryRun, options.Force, io))
    return ExitProblems;
  int code = StoreOpen(options, table, io);
  return FinishLockedRegister(options.RegisterPath, code, !options.DryRun, io);
}
