#include "exchange/import_csv.h"


#include "exchange/decoded_table.h"
#include "exchange/export_csv.h"
#include "exchange/file_error_text.h"
#include "exchange/import_duplicates.h"
#include "exchange/locked_register.h"
#include "exchange/register_records.h"
#include "exchange/register_shape.h"
#include "exchange/table_file.h"
#include "os/file_layer.h"
#include "os/stop_request.h"
#include "register/io_message.h"
#include "register/register_access.h"
#include "text/cp866.h"

namespace {

// A stop signal came before the records were in: none of them are.
const std::string NothingAdded = std::string(StoppedMessage) + "; в базу ничего не добавлено";

// The table file's records, checked as they are read in the encoding as:
// decoded a block at a time, or straight from the file. table gets the
// file's start as read, for a refused header; notUtf8 tells a read as Auto
// that met bytes which are not UTF-8, and then nothing is said.
CsvOutcome ReadAs(const ImportOptions& options, TableEncoding as, CsvRules rules,
                  std::vector<StudentRec>& records, std::vector<std::size_t>& lines,
                  std::size_t& stopLine, TableText& table, bool& notUtf8, CommandIo& io) {
  DecodedTable decoded;
  if (!decoded.Open(options.Input, as)) {
    io.Errors.push_back(decoded.Problem.empty()
                            ? WithFileCause("не удалось открыть файл «" + options.Input + "»")
                            : "файл «" + options.Input + "»: " + decoded.Problem);
    decoded.Close();
    return CsvOutcome::ReadFailed;
  }
  rules.Cp866 = as == TableEncoding::Cp866;
  CsvSource source = [&decoded](char* into, std::size_t count, std::size_t& got) {
    return decoded.Read(into, count, got);
  };
  CsvOutcome outcome = CsvRecords(source, rules, records, lines, stopLine, io);
  // A reader that stopped at a bad row has not seen whether the rest is UTF-8.
  bool rest = outcome == CsvOutcome::ReadFailed || outcome == CsvOutcome::Stopped ||
              decoded.CheckRest();
  bool closed = decoded.Close();
  table.Text = std::move(decoded.Start);
  table.Read = as;
  table.Cp866 = rules.Cp866;
  notUtf8 = decoded.NotUtf8;
  if (notUtf8) return CsvOutcome::ReadFailed;
  if (outcome != CsvOutcome::ReadFailed && rest && closed) return outcome;
  io.Errors.push_back(decoded.Problem.empty()
                          ? WithFileCause("не удалось прочитать файл «" + options.Input + "»")
                          : "файл «" + options.Input + "»: " + decoded.Problem);
  return CsvOutcome::ReadFailed;
}

// The records of the table file in the encoding asked for or, unasked, in
// the one it is in. It is read as UTF-8 first; at the first byte that is not,
// whatever was read is dropped and the file is read again: UTF-16 when its
// mark says so, else the code page its letters tell, weighed over the whole
// file a block at a time, so that no more than a block is held for it.
CsvOutcome ReadRecords(const ImportOptions& options, std::uint64_t room,
                       std::vector<StudentRec>& records, std::vector<std::size_t>& lines,
                       std::size_t& stopLine, TableText& table, CommandIo& io) {
  CsvRules rules;
  rules.Separator = options.Separator;
  rules.Raw = options.Raw;
  rules.Room = room;
  const std::size_t said = io.Errors.size();
  bool notUtf8 = false;
  CsvOutcome outcome =
      ReadAs(options, options.Encoding, rules, records, lines, stopLine, table, notUtf8, io);
  if (!notUtf8) {
    if (options.Encoding == TableEncoding::Auto) table.Read = TableEncoding::Utf8;
    return outcome;
  }
  io.Errors.resize(said);
  TableEncoding as = TableEncoding::Utf16;
  if (!table.Text.starts_with("\xFF\xFE") && !table.Text.starts_with("\xFE\xFF")) {
    EightBitLetters letters;
    if (!WeighTableLetters(options.Input, letters, io)) return CsvOutcome::ReadFailed;
    as = letters.Likely();
    if (letters.Nul || as == TableEncoding::Auto) {
      io.Errors.push_back("файл «" + options.Input +
                          "»: " + (letters.Nul ? NulBytesProblem : UnclearEncodingProblem));
      return CsvOutcome::ReadFailed;
    }
    io.Errors.push_back(GuessedEncodingNote(options.Input, as));
  }
  outcome = ReadAs(options, as, rules, records, lines, stopLine, table, notUtf8, io);
  table.Guessed = as != TableEncoding::Utf16;
  return outcome;
}

// The register's whole records now; a missing register, or one that cannot
// be read, has none (the checks that follow say why).
std::uint64_t RegisterSize(const std::string& path) {
  std::uint64_t count = 0;
  BindRegisterPath(path);
  if (!OpenRegisterToRead()) return 0;
  if (!RegisterRecordCount(count)) count = 0;
  CloseRegister();
  return count;
}

std::string FullMessage(std::uint64_t have, std::size_t rows) {
  return "в базе записей " + std::to_string(have) + "; с " + std::to_string(rows) +
         " новыми их стало бы больше " + std::to_string(MaxRecords) + "; ничего не добавлено";
}

// The register as the import finds it, opened as the import opens it: for
// writing, or for the dry run for reading only, after an open for writing
// that is closed at once (it writes nothing) has shown whether the import
// could write it. Either way the same refusals with the same words: it may
// not be written, another copy holds it, a write cut off cannot be taken
// back, it is plainly no register, or the rows would take it past
// MaxRecords. A missing register passes with no records: the import makes it.
bool RegisterTakesRows(const ImportOptions& options, bool exists, std::size_t rows,
                       CommandIo& io) {
  const std::string& reg = options.RegisterPath;
  BindRegisterPath(reg);
  if (!exists) return true;
  FileHandle probe;
  bool writable = options.DryRun ? FileOpenPath(RegisterFile.Path, OpenMode::ReadWrite, probe) &&
                                       FileClose(probe)
                                 : OpenRegister();
  if (!writable) {
    io.Errors.push_back(WithFileCause("файл базы «" + reg + "» нельзя открыть для записи") +
                        "; ничего не добавлено");
    return false;
  }
  if (options.DryRun && !OpenRegisterToRead()) {
    io.Errors.push_back(OpenFailedMessage(reg));
    return false;
  }
  // Shared in both runs: the append takes the exclusive lock for its write.
  RegisterStatus locked = LockRegister(false);
  bool ok = locked == RegisterStatus::Done && LooksLikeRegister(reg, options.Force, io);
  std::uint64_t have = 0;
  if (ok && !RegisterRecordCount(have)) {
    io.Errors.push_back(ReadFailedMessage(reg));
    ok = false;
  }
  CloseLockedRegister();
  if (locked == RegisterStatus::Busy)
    io.Errors.push_back(StopRequested() ? NothingAdded : BusyMessage);
  if (locked == RegisterStatus::Interrupted) io.Errors.push_back(InterruptedMessage);
  if (locked == RegisterStatus::Failed)
    io.Errors.push_back(WithFileCause("не удалось заблокировать файл базы «" + reg + "»"));
  if (ok && have + rows > MaxRecords) {
    io.Errors.push_back(FullMessage(have, rows));
    ok = false;
  }
  return ok;
}

std::string NumbersText(std::uint16_t first, std::size_t count) {
  if (count == 1) return "номер " + std::to_string(first);
  return "номера с " + std::to_string(first) + " по " + std::to_string(first + count - 1);
}

// The folder in which a register at path lies, as a full path when it can
// be told.
std::string FolderOf(const std::string& path) {
  std::size_t slash = path.find_last_of("/\\");
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  std::string resolved;
  return FileResolvePath(folder, resolved) ? resolved : folder;
}

// A register that is missing is made only when the clerk says so: an
// import in the wrong folder would start a second register unseen.
bool RegisterThere(const ImportOptions& options, bool& exists, CommandIo& io) {
  PathStatus status;
  exists = !FileStatusPath(options.RegisterPath, status) || status.Kind != PathKind::Missing;
  if (exists || options.New) return true;
  io.Errors.push_back("нет файла базы «" + options.RegisterPath + "» в каталоге «" +
                      FolderOf(options.RegisterPath) +
                      "»; чтобы начать там новую базу, повторите с --new; ничего не добавлено");
  return false;
}

std::string RowText(const StudentRec& rec, std::size_t line) {
  std::string who;
  for (const Text& part :
       {FieldValue(rec.SecName), FieldValue(rec.Name), FieldValue(rec.Patronymic)})
    if (!part.empty()) {
      if (!who.empty()) who += ' ';
      who += Cp866ToUtf8(part);
    }
  return "строка " + std::to_string(line) + ": " + who + ", " + std::to_string(rec.Birth) +
         " г. р.";
}

// Takes out or refuses the rows that bring a student the register or an
// earlier row has; false when the import is refused.
bool HandleDuplicates(const ImportOptions& options, bool registerExists,
                      std::vector<StudentRec>& records, const std::vector<std::size_t>& lines,
                      CommandIo& io) {
  if (options.Duplicates == DuplicateRule::Allow) return true;
  std::vector<StudentRec> live;
  if (registerExists && !ReadRegisterRecords(options.RegisterPath, live, io)) {
    // The stop, the busy register or the failed read is said; and that nothing was added.
    if (!io.Errors.empty()) io.Errors.back() += "; в базу ничего не добавлено";
    return false;
  }
  std::vector<DuplicateRow> found = FindDuplicates(records, live);
  if (found.empty()) return true;
  const bool skip = options.Duplicates == DuplicateRule::Skip;
  for (const DuplicateRow& d : found) {
    std::string line = skip ? "пропущена " : "";
    line += RowText(records[d.Row], lines[d.Row]);
    line += d.InRegister ? " — уже в базе, запись " + std::to_string(d.Number)
                         : " — как в строке " + std::to_string(lines[d.EarlierRow]);
    if (skip)
      io.Out += line + "\n";
    else
      io.Errors.push_back(line);
  }
  if (!skip) {
    io.Errors.push_back("повторов: " + std::to_string(found.size()) +
                        "; в базу ничего не добавлено (--skip-duplicates добавит остальные "
                        "строки, --allow-duplicates — все)");
    return false;
  }
  std::vector<bool> drop(records.size(), false);
  for (const DuplicateRow& d : found) drop[d.Row] = true;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < records.size(); ++i)
    if (!drop[i]) records[kept++] = records[i];
  records.resize(kept);
  return true;
}

// The checked records appended, and what became of them.
int Append(std::vector<StudentRec>& records, const std::string& reg, CommandIo& io) {
  std::uint16_t first = 0;
  bool made = false;
  RegisterStatus status = AppendRecords(records.data(), records.size(), first, &made);
  switch (status) {
    case RegisterStatus::Done:
      io.Out += "добавлено записей: " + std::to_string(records.size()) + ", " +
                NumbersText(first, records.size()) + "\n";
      return ExitOk;
    case RegisterStatus::Busy:
      io.Errors.push_back(StopRequested() ? NothingAdded : BusyMessage);
      return ExitProblems;
    case RegisterStatus::Full: {
      // Another copy added records since the register was measured.
      std::uint64_t have = 0;
      BindRegisterPath(reg);
      if (OpenRegisterToRead()) RegisterRecordCount(have);
      CloseRegister();
      io.Errors.push_back(FullMessage(have, records.size()));
      return ExitProblems;
    }
    case RegisterStatus::Interrupted:
      io.Errors.push_back(InterruptedMessage);
      return ExitProblems;
    case RegisterStatus::Stopped:
      io.Errors.push_back(NothingAdded);
      return ExitProblems;
    case RegisterStatus::NotFound:
    case RegisterStatus::Failed:
    case RegisterStatus::ReadOnly:
    case RegisterStatus::Uncertain:
      break;
  }
  std::string failed = WithFileCause("не удалось записать в файл базы «" + reg + "»");
  if (status == RegisterStatus::Uncertain)
    // The rows went in, and taking them out failed too: the journal stays.
    io.Errors.push_back(failed +
                        "; вернуть базу к прежнему виду тоже не удалось: добавленные записи, "
                        "возможно, в ней; " + InterruptedMessage);
  else
    // A register made for the import may stay behind empty: it was not "as it was".
    io.Errors.push_back(failed + "; " +
                        (made ? "ни одна запись не добавлена" : "база осталась как была"));
  return ExitProblems;
}

}  // namespace

int ImportRegister(const ImportOptions& options, CommandIo& io) {
  if (options.Separator != 0 && !UsableSeparator(options.Separator)) {
    io.Errors.push_back(SeparatorRule);
    return ExitProblems;
  }
  bool exists = false;
  if (!RegisterThere(options, exists, io)) return ExitProblems;
  const std::string& reg = options.RegisterPath;
  // Rows past the register's room are not even read.
  std::uint64_t have = RegisterSize(reg);
  std::uint64_t room = have < MaxRecords ? MaxRecords - have : 0;
  std::vector<StudentRec> records;
  std::vector<std::size_t> lines;
  std::size_t stopLine = 0;
  TableText table;
  switch (ReadRecords(options, room, records, lines, stopLine, table, io)) {
    case CsvOutcome::Good:
      break;
    case CsvOutcome::Bad:
      ExplainHeader(table, options.Separator, io);
      io.Errors.push_back("в файле «" + options.Input +
                          "» есть ошибки; в базу ничего не добавлено");
      return ExitProblems;
    case CsvOutcome::Full:
      io.Errors.push_back("в базе записей " + std::to_string(have) + ", места ещё на " +
                          std::to_string(room) + "; в файле их больше (строка " +
                          std::to_string(stopLine) + " — уже лишняя); ничего не добавлено");
      return ExitProblems;
    case CsvOutcome::ReadFailed:
      return ExitProblems;
    case CsvOutcome::Stopped:
      io.Errors.push_back(NothingAdded);
      return ExitProblems;
  }
  if (!HandleDuplicates(options, exists, records, lines, io)) return ExitProblems;
  if (!RegisterTakesRows(options, exists, records.size(), io)) return ExitProblems;
  if (options.DryRun) {
    io.Out += "проверка: ошибок нет, записей к добавлению " + std::to_string(records.size()) +
              "; база не изменена\n";
    return ExitOk;
  }
  if (records.empty()) {
    io.Out += lines.empty() ? "в файле нет записей; база не изменена\n"
                            : "новых записей нет; база не изменена\n";
    return ExitOk;
  }
  if (StopRequested()) {
    io.Errors.push_back(NothingAdded);
    return ExitProblems;
  }
  return Append(records, reg, io);
}
