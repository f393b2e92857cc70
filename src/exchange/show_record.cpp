/*
 * Prints the card and marks of one record, found by reading the register and scanning it in order;
 * the first live match ends the search. Lines stay in code page 866 until they are appended to the
 * output.
 */
#include "exchange/show_record.h"

#include <vector>

#include "exchange/register_records.h"
#include "register/card_lines.h"
#include "text/cp866.h"

int ShowRecord(const std::string& registerPath, std::uint16_t number, CommandIo& io) {
  std::vector<StudentRec> records;
  if (!ReadRegisterRecords(registerPath, records, io, true)) return ExitProblems;
  for (const StudentRec& rec : records) {
    // A deleted record is passed over even if its number matches.
    if (rec.Deleted != 0 || rec.Number != number) continue;
    std::vector<Text> lines = CardLines(rec);
    for (Text& line : MarksReportLines(rec.Marks)) lines.push_back(std::move(line));
    for (const Text& line : lines) io.Out += Cp866ToUtf8(line) + "\n";
    return ExitOk;
  }
  io.Errors.push_back("нет живой записи с номером " + std::to_string(number));
  return ExitProblems;
}
