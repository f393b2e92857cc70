#include "register/delete_record.h"

#include "console/console.h"
#include "console/cp866.h"
#include "register/io_message.h"
#include "register/register_access.h"

namespace {

// Reads the record and rewrites it marked deleted, within one opening.
bool MarkDeleted(RecordPos pos) {
  if (!OpenRegister()) return false;
  StudentRec rec;
  bool ok = SeekRecord(pos) && ReadRecord(rec);
  if (ok) {
    rec.Deleted = 1;
    ok = SeekRecord(pos) && WriteRecord(rec);
  }
  CloseRegister();  // the outcome is settled before the close
  return ok;
}

}  // namespace

void DeleteRecord() {
  static const Text title = Utf8ToCp866("----- Удаление записей -----");
  static const Text prompt = Utf8ToCp866("Номер записи: ");
  static const Text notFound = Utf8ToCp866("Запись не найдена");
  static const Text deleted = Utf8ToCp866("Запись удалена");

  WriteLine();
  Write(title);
  WriteLine();
  Write(prompt);
  NumberRead answer = ReadNumber();
  // A malformed answer finds nothing, even a record numbered 0.
  RecordPos pos = answer.WellFormed ? FindRecord(static_cast<std::uint16_t>(answer.Value)) : NoRecord;
  if (pos == NoRecord) {
    Write(notFound);
    WriteLine();
  } else if (MarkDeleted(pos)) {
    Write(deleted);
    WriteLine();
  } else {
    WriteIoErrorLine();
  }
  WriteLine();
}
