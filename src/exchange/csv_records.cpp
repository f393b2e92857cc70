/*
 * Turns a table file, pulled piece by piece from a source, into student records or into a list of
 * problems. CsvRecords empties the outputs and calls CheckedRows, which lets RowsRead settle the
 * mark and the separator once and then take a row per Step until the rows or the reading end. The
 * first row must be the header, as the checker matches later cells to columns through
 * Checker.ColumnOf. A bad record row drops the records gathered so far, yet reading goes on so
 * that the problems of later rows are reported too.
 */
#include "exchange/csv_records.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "exchange/csv_columns.h"
#include "exchange/csv_feed.h"
#include "exchange/csv_header.h"
#include "exchange/csv_problems.h"
#include "exchange/csv_reader.h"
#include "exchange/csv_row_check.h"
#include "os/stop_request.h"

namespace {

// Rows of separators alone, as a spreadsheet leaves below its table, are no
// students.
bool NoValue(const std::vector<std::string_view>& cells, std::size_t count) {
  // The reader may count more cells than it keeps, so the caller must first make sure that count
  // is within cells; otherwise the end iterator would lie outside the vector.
  return std::all_of(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(count),
                     [](std::string_view c) { return c.empty(); });
}

// What a row did to the reading: more rows follow, the rows end, or the
// reading ends with Result.
enum class After { More, End, Result };

// The rows of a file read one at a time and checked.
struct RowsRead {
  RowsRead(const CsvSource& source, const CsvRules& rules, std::vector<StudentRec>& records,
           std::vector<std::size_t>& lines, std::size_t& stopLine, CommandIo& io)
      : Rules(rules), Records(records), Lines(lines), StopLine(stopLine), Io(io), Feed(source),
        Report(io), Checker(rules.Cp866, rules.Raw, Problems) {}
  const CsvRules& Rules;
  std::vector<StudentRec>& Records;
  std::vector<std::size_t>& Lines;
  std::size_t& StopLine;
  CommandIo& Io;
  CsvFeed Feed;
  CsvReader Reader;
  std::vector<std::string_view> Cells;
  std::vector<std::string> Problems;  // of the row
  ProblemLines Report;
  // Holds a reference to Problems, so what Check finds wrong in a row is what RecordRow hands to
  // ReportRow.
  RowChecker Checker;
  bool Header = true, Ok = true;
  // Counts rows with a value, good or bad; rows of separators alone leave it as it is.
  std::uint64_t Rows = 0;
  StudentRec Rec;
  CsvOutcome Result = CsvOutcome::Good;

  // The file's first bytes, past a mark of UTF-8, and its separator.
  bool Begin() {
    if (!Feed.Fill(Reader)) return false;
    std::string_view start = Reader.Data;
    // In code page 866 these three bytes are ordinary characters, so there they stay part of the
    // first cell.
    if (!Rules.Cp866 && start.substr(0, 3) == "\xEF\xBB\xBF") Reader.Pos = 3;
    Reader.Separator =
        Rules.Separator != 0 ? Rules.Separator : DetectSeparator(start.substr(Reader.Pos));
    // A row with more cells than this still has its true count, so the length check against the
    // header works without storing them.
    Reader.MaxCells = ColumnCount + 1;
    return true;
  }

  // Enough of the file behind the empty lines for a whole row.
  bool FillRow() {
    // Skipping empty lines can use up what was just read, so filling and skipping take turns until
    // enough is left or the file ends.
    for (;;) {
      if (!Feed.Fill(Reader)) return false;
      SkipEmptyLines(Reader, Feed.End);
      // With MaxCsvRowBytes at 65536 this asks for at least 65538 bytes: a row of full length and
      // the CR LF behind it.
      if (Feed.End || Feed.Size - Reader.Pos > MaxCsvRowBytes + 1) return true;
    }
  }

  // Lets Step store the outcome and leave in one expression. A failed read and a stop pass finish
  // as false and so skip Report.Finish.
  After Ends(CsvOutcome outcome, bool finish = true) {
    if (finish) Report.Finish();
    Result = outcome;
    return After::Result;
  }

  // A row too long to be one, or a quotation mark left open over as much, ends
  // the reading.
  bool Overlong(CsvStep step, const char* problem, std::size_t from, std::size_t line) {
    // The bytes from the row's start to the reader's new position, its line end included: 65536
    // pass, 65537 do not.
    if (Reader.Pos - from > MaxCsvRowBytes) {
      Report.Add(LineText(line) + ": строка длиннее " + std::to_string(MaxCsvRowBytes) +
                 " байт (кавычка не закрыта?); дальше файл не читается");
      return true;
    }
    // By its text: the Windows linker keeps a copy of the literal for each file.
    if (step == CsvStep::BadQuoting && problem != nullptr && std::string_view(problem) == UnclosedQuote &&
        !Feed.End) {
      Report.Add(LineText(line) + ": кавычка открыта и не закрыта на " +
                 std::to_string(MaxCsvRowBytes) + " байт; дальше файл не читается");
      return true;
    }
    // A quotation mark still open when the file has truly ended comes through here, and Step
    // reports it as a problem of its row.
    return false;
  }

  After Step() {
    if (!FillRow()) return Ends(CsvOutcome::ReadFailed, false);
    // from is taken after FillRow, which moves Pos past empty lines, so that from up to the later
    // Pos is just this row's bytes.
    std::size_t count = 0, line = 0, from = Reader.Pos;
    const char* problem = nullptr;
    CsvStep step = NextCsvRow(Reader, Cells, count, line, problem);
    if (step == CsvStep::End) return After::End;
    // Asked before the quoting problem, since an overlong row must end the reading at once with
    // its own message.
    if (Overlong(step, problem, from, line)) return Ends(CsvOutcome::Bad);
    std::string_view bytes = Reader.Data.substr(from, Reader.Pos - from);
    if (step == CsvStep::BadQuoting) {
      Problems.push_back(LineText(Reader.Line) + ": " + problem);
      ReportRow(bytes, line, Rules.Cp866, Problems, Report);
      // The reader cannot go on after this, so the rows end here; the cleared Ok makes CheckedRows
      // answer Bad all the same.
      Ok = false;
      return After::End;
    }
    if (Header) return HeaderRow(count, line, bytes);
    return RecordRow(count, line, bytes);
  }

  After HeaderRow(std::size_t count, std::size_t line, std::string_view bytes) {
    Header = false;
    bool good = CheckHeader(Cells, count, line, Rules.Cp866, Checker.ColumnOf, Problems, Io);
    ReportRow(bytes, line, Rules.Cp866, Problems, Report);
    // Without a good header the cells have no known columns, so no later row could be checked.
    return good ? After::More : Ends(CsvOutcome::Bad);
  }

  After RecordRow(std::size_t count, std::size_t line, std::string_view bytes) {
    // The test on count comes first because NoValue relies on it. A row with more cells than were
    // kept goes on to Check, which compares count with the header.
    if (count <= Cells.size() && NoValue(Cells, count)) {
      Report.Add(LineText(line) + ": ни одного значения, строка пропущена", true);
      return After::More;
    }
    // With a Room of 2 the third row with values makes Rows 3, so its line goes to StopLine and it
    // is never checked.
    if (++Rows > Rules.Room) {
      StopLine = line;
      return Ends(CsvOutcome::Full);
    }
    // A stop is looked for at rows 4096, 8192 and so on, not at each row.
    if (Rows % 4096 == 0 && StopRequested()) return Ends(CsvOutcome::Stopped, false);
    if (Checker.Check(line, Cells, count, Rec)) {
      // Once a row is bad nothing is added: the rest are only checked.
      if (Ok) {
        Records.push_back(Rec);
        Lines.push_back(line);
      }
    } else {
      ReportRow(bytes, line, Rules.Cp866, Problems, Report);
      Ok = false;
      // Swapping with a new vector gives the memory back, which clear would not; nothing is added
      // again once Ok is false.
      std::vector<StudentRec>().swap(Records);
      std::vector<std::size_t>().swap(Lines);
    }
    return After::More;
  }
};

CsvOutcome CheckedRows(const CsvSource& source, const CsvRules& rules,
                       std::vector<StudentRec>& records, std::vector<std::size_t>& lines,
                       std::size_t& stopLine, CommandIo& io) {
  RowsRead read(source, rules, records, lines, stopLine, io);
  if (!read.Begin()) return CsvOutcome::ReadFailed;
  After after = After::More;
  while (after == After::More) after = read.Step();
  if (after == After::Result) return read.Result;
  // Still set when the rows ended before a header was handled, as in a file of empty lines alone.
  if (read.Header) {
    io.Errors.push_back("в файле нет строки заголовка");
    return CsvOutcome::Bad;
  }
  read.Report.Finish();
  return read.Ok ? CsvOutcome::Good : CsvOutcome::Bad;
}

}  // namespace

CsvOutcome CsvRecords(const CsvSource& source, const CsvRules& rules,
                      std::vector<StudentRec>& records, std::vector<std::size_t>& lines,
                      std::size_t& stopLine, CommandIo& io) {
  records.clear();
  lines.clear();
  stopLine = 0;
  CsvOutcome outcome = CheckedRows(source, rules, records, lines, stopLine, io);
  // A full, failed or stopped reading may leave the good rows read so far; they are dropped here
  // so that a partial table is never taken for a whole one. stopLine is kept for the caller.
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
  // Hands out the text in pieces: 10 bytes asked for 4 at a time come as 4, 4 and 2, then 0. at
  // never passes the file's size, so the subtraction cannot wrap.
  CsvSource source = [&](char* into, std::size_t count, std::size_t& got) {
    got = std::min(count, file.size() - at);
    std::memcpy(into, file.data() + at, got);
    at += got;
    return true;
  };
  return CsvRecords(source, rules, records, lines, stopLine, io) == CsvOutcome::Good;
}
