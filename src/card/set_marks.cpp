#include "card/set_marks.h"

#include "card/marks_dialog.h"
#include "console/console.h"
#include "console/cp866.h"
#include "register/ask_record.h"
#include "register/io_message.h"
#include "register/register_access.h"

namespace {

// The register stays open from the read to the write-back, the dialogue
// included; the record goes back whether or not a mark was entered.
void EditMarksAt(RecordPos pos) {
  StudentRec rec;
  if (!OpenRegister()) {
    WriteIoErrorLine();
    return;
  }
  if (!SeekRecord(pos) || !ReadRecord(rec)) {
    CloseRegister();
    WriteIoErrorLine();
    return;
  }
  MarksDialog(rec);
  bool written = SeekRecord(pos) && WriteRecord(rec);
  bool closed = CloseRegister();
  if (!written || !closed) WriteIoErrorLine();
}

}  // namespace

void SetMarks() {
  static const Text title = Utf8ToCp866("----- Выставление оценок -----");
  RecordPos pos = AskRecord(title);
  if (pos != NoRecord) EditMarksAt(pos);
  WriteLine();
}
