#include "register/delete_record.h"

#include "console/console.h"
#include "console/cp866.h"
#include "register/ask_record.h"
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
  static const Text deleted = Utf8ToCp866("Запись удалена");

  RecordPos pos = AskRecord(title);
  if (pos != NoRecord) {
    if (MarkDeleted(pos)) {
      Write(deleted);
      WriteLine();
    } else {
      WriteIoErrorLine();
    }
  }
  WriteLine();
}
