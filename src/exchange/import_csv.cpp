#include "exchange/import_csv.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "exchange/csv_columns.h"
#include "exchange/csv_reader.h"
#include "exchange/export_csv.h"
#include "exchange/register_records.h"
#include "os/file_layer.h"
#include "register/io_message.h"
#include "register/register_access.h"
#include "register/slot_for.h"
#include "text/cp866.h"
#include "text/utf8.h"

namespace {

std::string LineText(std::size_t line) {
  return "строка " + std::to_string(line);
}

// A cell as a message shows it: UTF-8, not too long.
std::string Shown(std::string_view cell, bool cp866) {
  constexpr std::size_t MaxShown = 40;
  std::string s = cp866 ? Cp866ToUtf8(std::string(cell.substr(0, MaxShown))) : std::string(cell);
  bool cut = cp866 && cell.size() > MaxShown;
  if (!cp866 && s.size() > MaxShown * 2) {
    std::size_t end = MaxShown * 2;
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
    s.resize(end);
    cut = true;
  }
  if (cut) s += "…";
  return "«" + s + "»";
}

std::string CharName(char32_t c) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  std::string s;
  if (c >= 32) {
    s = "«";
    AppendUtf8(s, c);
    s += "» ";
  }
  return s + "(" + code + ")";
}

// The byte of each character below U+0800 (ASCII, Cyrillic and most signs
// of the file), or -1 when it has none or cannot be in a text (a line
// break, byte 26): looked up, not searched, since a file has many.
struct ByteOfChar {
  std::int16_t Byte[0x800];
  ByteOfChar() {
    for (char32_t c = 0; c < 0x800; ++c) {
      std::uint8_t b = 0;
      bool usable = Cp866FromGlyph(c, b) && c != '\n' && b != 13 && b != 26;
      Byte[c] = usable ? b : -1;
    }
  }
};

// Made on the first import, not at every start of the program.
const ByteOfChar& CommonBytes() {
  static const ByteOfChar table;
  return table;
}

// The byte of any other character, or -1 and why it has none.
int RareCharByte(char32_t c, std::string& problem) {
  std::uint8_t byte = 0;
  if (c == '\n' || c == '\r') {
    problem = "перевод строки внутри ячейки";
  } else if (!Cp866FromGlyph(c, byte)) {
    problem = "знака " + CharName(c) + " нет в коде 866";
  } else if (byte == 13 || byte == 26) {
    problem = "знак " + CharName(c) + " означает байт " + std::to_string(byte) +
              ", которого в тексте быть не может";
  } else {
    return byte;
  }
  return -1;
}

// A text cell as code page 866 bytes in a field that is all zeros;
// problem says why it cannot be one.
template <std::size_t N>
bool CellText(std::string_view cell, bool cp866, FieldText<N>& field, std::string& problem) {
  const ByteOfChar& common = CommonBytes();
  std::size_t length = 0;
  std::size_t pos = 0;
  while (pos < cell.size()) {
    int byte = -1;
    if (cp866) {
      byte = static_cast<std::uint8_t>(cell[pos++]);
      if (byte == '\n' || byte == '\r') {
        byte = RareCharByte(static_cast<char32_t>(byte), problem);
      } else if (byte == 26) {
        byte = RareCharByte(Cp866Glyph(26), problem);
      }
    } else {
      char32_t c = 0;
      if (!DecodeUtf8(cell, pos, c)) {
        problem = "не UTF-8";
        return false;
      }
      byte = c < 0x800 ? common.Byte[c] : -1;
      if (byte < 0) byte = RareCharByte(c, problem);
    }
    if (byte < 0) return false;
    if (length < N) field.Chars[length] = static_cast<std::uint8_t>(byte);
    ++length;
  }
  if (length > N) {
    std::memset(field.Chars, 0, N);
    problem = "длиннее " + std::to_string(N) + " знаков (" + std::to_string(length) + ")";
    return false;
  }
  field.Len = static_cast<std::uint8_t>(length);
  return true;
}

bool ValidUtf8(std::string_view s) {
  std::size_t pos = 0;
  char32_t c = 0;
  while (pos < s.size())
    if (!DecodeUtf8(s, pos, c)) return false;
  return true;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A whole number 0 to limit; an empty cell is empty.
bool CellNumber(std::string_view cell, unsigned limit, bool& empty, unsigned& value) {
  cell = Trimmed(cell);
  empty = cell.empty();
  value = 0;
  if (cell.size() > 6) return false;
  for (char c : cell) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value <= limit;
}

struct RowChecker {
  bool Cp866;
  std::vector<int> ColumnOf;  // by cell
  CommandIo& Io;
  std::string Text;
  std::string Problem;
  bool Bad = false;

  void Report(std::size_t line, int column, const std::string& why) {
    Io.Errors.push_back(LineText(line) + ", столбец «" + ColumnName(column) + "»: " + why);
    Bad = true;
  }

  template <std::size_t N>
  void TextCell(std::size_t line, int column, std::string_view cell, FieldText<N>& f) {
    if (!CellText(cell, Cp866, f, Problem)) Report(line, column, Problem);
  }

  void NumberCell(std::size_t line, int column, std::string_view cell, std::uint16_t& field) {
    bool empty = false;
    unsigned value = 0;
    if (CellNumber(cell, 65535, empty, value))
      field = static_cast<std::uint16_t>(value);
    else
      Report(line, column, "нужно целое число от 0 до 65535, а не " + Shown(cell, Cp866));
  }

  // False when the row is bad.
  bool Check(std::size_t line, const std::vector<std::string_view>& cells, std::size_t count,
             StudentRec& rec) {
    Bad = false;
    if (count != ColumnOf.size()) {
      Io.Errors.push_back(LineText(line) + ": ячеек " + std::to_string(count) +
                          ", а столбцов в заголовке " + std::to_string(ColumnOf.size()));
      return false;
    }
    rec = StudentRec{};
    std::uint16_t number = 0;
    int marks[SubjectCount + 1];
    for (int& m : marks) m = -1;
    for (std::size_t i = 0; i < count; ++i) {
      std::string_view cell = cells[i];
      int column = ColumnOf[i];
      switch (column) {
        case ColDeleted:
        case ColNumber:
          // Not imported, yet part of the file: it must be UTF-8 like the rest.
          if (!Cp866 && !ValidUtf8(cell)) Bad = true;
          break;
        case ColSecName:
          TextCell(line, column, cell, rec.SecName);
          break;
        case ColName:
          TextCell(line, column, cell, rec.Name);
          break;
        case ColPatronymic:
          TextCell(line, column, cell, rec.Patronymic);
          break;
        case ColAddress:
          TextCell(line, column, cell, rec.Address);
          break;
        case ColGroup:
          TextCell(line, column, cell, rec.Group);
          break;
        case ColBirth:
          NumberCell(line, column, cell, number);
          rec.Birth = number;
          break;
        case ColSpeciality:
          NumberCell(line, column, cell, number);
          rec.Speciality = number;
          break;
        case ColEnter:
          NumberCell(line, column, cell, number);
          rec.Enter = number;
          break;
        default: {
          bool empty = false;
          unsigned mark = 0;
          if (!CellNumber(cell, 15, empty, mark))
            Report(line, column,
                   "оценка — пусто или целое число от 0 до 15, а не " + Shown(cell, Cp866));
          else if (!empty)
            marks[column - ColFirstSubject + 1] = static_cast<int>(mark);
        }
      }
    }
    // As the marks dialogue places subjects entered in catalogue order.
    for (int k = 1; k <= SubjectCount; ++k) {
      if (marks[k] >= 0)
        StoreMark(rec.Marks, {static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(marks[k])});
    }
    return !Bad;
  }
};

bool CheckHeader(const std::vector<std::string_view>& cells, std::size_t count, std::size_t line,
                 bool cp866, std::vector<int>& columnOf, CommandIo& io) {
  bool ok = true;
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
    } else if (seen[column]) {
      io.Errors.push_back(LineText(line) + ": столбец «" + name + "» повторяется");
      ok = false;
    }
    if (column < ColumnCount) seen[column] = true;
    columnOf.push_back(column);
  }
  if (ok && seen[ColNumber])
    io.Errors.push_back("столбец «Номер» не учитывается: новые записи получают номера по порядку");
  if (ok && seen[ColDeleted])
    io.Errors.push_back(
        "столбец «Удалена» не учитывается: все строки добавляются как действующие записи");
  return ok;
}

bool ReadInput(const std::string& path, std::string& bytes, CommandIo& io) {
  FileHandle f;
  if (!FileOpenPath(path, OpenMode::ReadOnly, f)) {
    io.Errors.push_back("не удалось открыть файл «" + path + "»");
    return false;
  }
  std::uint64_t size = 0;
  bool ok = FileSize(f, size);
  if (ok && size > MaxImportBytes) {
    FileClose(f);
    io.Errors.push_back("файл «" + path + "» больше " + std::to_string(MaxImportBytes >> 20) +
                        " МБ: столько записей база не вместит");
    return false;
  }
  std::size_t got = 0;
  if (ok) {
    bytes.resize(static_cast<std::size_t>(size));
    ok = FileRead(f, bytes.data(), bytes.size(), got);
    bytes.resize(got);
  }
  bool closed = FileClose(f);
  if (!ok || !closed) io.Errors.push_back("ошибка ввода-вывода при чтении файла «" + path + "»");
  return ok && closed;
}

// The register's whole records now; a missing register has none.
std::uint64_t RegisterSize(const std::string& path) {
  std::uint64_t count = 0;
  BindRegisterPath(path);
  if (!OpenRegister()) return 0;
  if (!RegisterRecordCount(count)) count = 0;
  CloseRegister();
  return count;
}

std::string NumbersText(std::uint16_t first, std::size_t count) {
  if (count == 1) return "номер " + std::to_string(first);
  return "номера с " + std::to_string(first) + " по " + std::to_string(first + count - 1);
}

}  // namespace

namespace {

bool CheckedRows(std::string_view file, char separator, bool cp866,
                 std::vector<StudentRec>& records, CommandIo& io) {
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
  RowChecker checker{cp866, {}, io, {}, {}, false};
  if (step == CsvStep::Row && !CheckHeader(cells, count, line, cp866, checker.ColumnOf, io))
    return false;
  bool ok = true;
  while (step == CsvStep::Row) {
    step = NextCsvRow(reader, cells, count, line, problem);
    if (step != CsvStep::Row) break;
    // Rows of separators alone, as a spreadsheet leaves below its table,
    // are no students: passed over, and said so.
    if (std::all_of(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(count),
                    [](std::string_view c) { return c.empty(); })) {
      io.Errors.push_back(LineText(line) + ": ни одного значения, строка пропущена");
      continue;
    }
    // A row is some 16 bytes at the least; more rows than MaxRecords are refused anyway.
    if (records.empty()) records.reserve(std::min<std::size_t>(file.size() / 16 + 1, MaxRecords));
    if (!checker.Check(line, cells, count, records.emplace_back())) {
      records.pop_back();
      ok = false;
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
                CommandIo& io) {
  records.clear();
  if (!cp866 && file.substr(0, 3) == "\xEF\xBB\xBF") file.remove_prefix(3);
  std::size_t before = io.Errors.size();
  bool ok = CheckedRows(file, separator, cp866, records, io);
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
  return ok;
}

int ImportRegister(const ImportOptions& options, CommandIo& io) {
  if (options.Separator != 0 && !UsableSeparator(options.Separator)) {
    io.Errors.push_back(SeparatorRule);
    return ExitProblems;
  }
  std::string file;
  if (!ReadInput(options.Input, file, io)) return ExitProblems;
  std::vector<StudentRec> records;
  const std::string& reg = options.RegisterPath;
  if (!CsvRecords(file, options.Separator, options.Cp866, records, io)) {
    io.Errors.push_back("в файле «" + options.Input + "» есть ошибки; в базу ничего не добавлено");
    return ExitProblems;
  }
  std::uint64_t have = RegisterSize(reg);
  std::string full = "в базе записей " + std::to_string(have) + "; с " +
                     std::to_string(records.size()) + " новыми их стало бы больше " +
                     std::to_string(MaxRecords) + "; ничего не добавлено";
  if (have + records.size() > MaxRecords) {
    io.Errors.push_back(full);
    return ExitProblems;
  }
  if (options.DryRun) {
    io.Out += "проверка: ошибок нет, записей к добавлению " + std::to_string(records.size()) +
              "; база не изменена\n";
    return ExitOk;
  }
  if (records.empty()) {
    io.Out += "в файле нет записей; база не изменена\n";
    return ExitOk;
  }
  std::uint16_t first = 0;
  bool made = false;
  switch (AppendRecords(records.data(), records.size(), first, &made)) {
    case RegisterStatus::Done:
      io.Out += "добавлено записей: " + std::to_string(records.size()) + ", " +
                NumbersText(first, records.size()) + "\n";
      return ExitOk;
    case RegisterStatus::Busy:
      io.Errors.push_back(BusyMessage);
      return ExitProblems;
    case RegisterStatus::Full:
      io.Errors.push_back(full);
      return ExitProblems;
    case RegisterStatus::NotFound:
    case RegisterStatus::Failed:
      break;
  }
  // A register made for the import may stay behind empty: it was not "as it was".
  io.Errors.push_back("ошибка ввода-вывода при записи в файл базы «" + reg + "»; " +
                      (made ? "ни одна запись не добавлена" : "база осталась как была"));
  return ExitProblems;
}
