/*
 * Runs an import as a chain of checks with the write at its end: separator, target register, the
 * file's rows, duplicates, room, and only then Append. A step that refuses ends the import with
 * ExitProblems. Records and their line numbers are filled side by side, so that later messages can
 * name the row.
 */
#include "exchange/import_csv.h"

#include "exchange/export_csv.h"
#include "exchange/import_append.h"
#include "exchange/import_duplicate_rule.h"
#include "exchange/import_reading.h"
#include "exchange/import_target.h"
#include "exchange/table_file.h"
#include "os/stop_request.h"
#include "register/register_access.h"

namespace {

// The table file's records, all good; false, with the refusal said, when
// they are not.
bool GoodRecords(const ImportOptions& options, std::vector<StudentRec>& records,
                 std::vector<std::size_t>& lines, CommandIo& io) {
  // Rows past the register's room are not even read.
  std::uint64_t have = RegisterSize(options.RegisterPath);
  // The sizes are unsigned, so a register already at or over MaxRecords must give 0 here; the
  // subtraction would wrap to a huge room.
  std::uint64_t room = have < MaxRecords ? MaxRecords - have : 0;
  std::size_t stopLine = 0;
  TableText table;
  switch (ReadRecords(options, room, records, lines, stopLine, table, io)) {
    case CsvOutcome::Good:
      return true;
    case CsvOutcome::Bad:
      ExplainHeader(table, options.Separator, io);
      io.Errors.push_back("в файле «" + options.Input +
                          "» есть ошибки; в базу ничего не добавлено");
      return false;
    case CsvOutcome::Full:
      io.Errors.push_back("в базе записей " + std::to_string(have) + ", места ещё на " +
                          std::to_string(room) + "; в файле их больше (строка " +
                          std::to_string(stopLine) + " — уже лишняя); ничего не добавлено");
      return false;
    // Unlike the other refusals, this one adds no message here.
    case CsvOutcome::ReadFailed:
      return false;
    case CsvOutcome::Stopped:
      io.Errors.push_back(NothingAdded);
      return false;
  }
  return false;
}

}  // namespace

int ImportRegister(const ImportOptions& options, CommandIo& io) {
  // Zero asks for detection and skips the test, which would refuse it.
  if (options.Separator != 0 && !UsableSeparator(options.Separator)) {
    io.Errors.push_back(SeparatorRule);
    return ExitProblems;
  }
  bool exists = false;
  if (!RegisterThere(options, exists, io)) return ExitProblems;
  std::vector<StudentRec> records;
  std::vector<std::size_t> lines;
  if (!GoodRecords(options, records, lines, io)) return ExitProblems;
  // Skipping duplicates shortens records but not lines, so after this call the two no longer match
  // by index.
  if (!HandleDuplicates(options, exists, records, lines, io)) return ExitProblems;
  // Counts the rows that remain, so skipped duplicates take no room.
  if (!RegisterTakesRows(options, exists, records.size(), io)) return ExitProblems;
  // Placed after all the checks, so a trial run meets the same refusals as a real one.
  if (options.DryRun) {
    io.Out += "проверка: ошибок нет, записей к добавлению " + std::to_string(records.size()) +
              "; база не изменена\n";
    return ExitOk;
  }
  if (records.empty()) {
    // lines still has an entry for each row read: empty means a file without rows, otherwise every
    // row was skipped as a duplicate.
    io.Out += lines.empty() ? "в файле нет записей; база не изменена\n"
                            : "новых записей нет; база не изменена\n";
    return ExitOk;
  }
  // The last look at a stop request before the write begins.
  if (StopRequested()) {
    io.Errors.push_back(NothingAdded);
    return ExitProblems;
  }
  return Append(records, options.RegisterPath, io);
}
