#include "register/ask_record.h"

#include "console/console.h"
#include "console/cp866.h"

RecordPos AskRecord(const Text& title) {
  static const Text prompt = Utf8ToCp866("Номер записи: ");
  static const Text notFound = Utf8ToCp866("Запись не найдена");
  WriteLine();
  Write(title);
  WriteLine();
  Write(prompt);
  NumberRead answer = ReadNumber();
  // A malformed answer never looks anything up: after 65,536 appends a
  // record may well bear the number 0 that comes with it.
  RecordPos pos = NoRecord;
  if (answer.WellFormed) pos = FindRecord(static_cast<std::uint16_t>(answer.Value));
  if (pos == NoRecord) {
    Write(notFound);
    WriteLine();
  }
  return pos;
}
