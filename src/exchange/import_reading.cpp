#include "exchange/import_reading.h"

#include "exchange/decoded_table.h"
#include "exchange/file_error_text.h"
#include "exchange/table_file.h"

namespace {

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

}  // namespace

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
