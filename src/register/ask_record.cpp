#include "register/ask_record.h"

#include "console/console.h"
#include "register/io_message.h"
#include "text/cp866.h"

RecordPos AskRecord(const Text& title) {
  std::uint16_t number = 0;
  return AskRecord(title, number);
}

RecordPos AskRecord(const Text& title, std::uint16_t& number) {
  static const Text prompt = Utf8ToCp866("Номер записи: ");
  WriteLine();
  Write(title);
  WriteLine();
  Write(prompt);
  NumberRead answer = ReadNumber();
  // A malformed answer never looks anything up: after 65,536 appends a
  // record may well bear the number 0 that comes with it.
  RecordPos pos = NoRecord;
  number = static_cast<std::uint16_t>(answer.Value);
  if (answer.WellFormed) pos = FindRecord(number);
  if (pos == NoRecord) WriteNotFoundLine();
  return pos;
}
