#include "card/set_marks.h"

#include <cstddef>
#include <vector>

#include "card/marks_dialog.h"
#include "console/console.h"
#include "register/ask_record.h"
#include "register/io_message.h"
#include "register/register_access.h"
#include "text/cp866.h"

namespace {

// The dialogue works on a copy, with the register closed: another copy of
// the program may delete the record or store marks meanwhile. Then, under
// the lock, the marks entered are stored subject by subject in the record as
// it is now, and only its marks are written, whether or not a mark was
// entered; a record gone meanwhile gets nothing.
void EditMarksAt(RecordPos pos, std::uint16_t number) {
  StudentRec rec;
  if (!ReadRecordAt(pos, rec)) {
    WriteIoErrorLine();
    return;
  }
  std::vector<MarkEntry> entered;
  MarksDialog(rec, entered);
  if (!OpenRegister()) {
    WriteFailureLine(OpenFailure());
    return;
  }
  RegisterStatus status = ChangeRecordAt(pos, number, offsetof(StudentRec, Marks), sizeof rec.Marks,
                                         [&](StudentRec& now) {
                                           for (const MarkEntry& entry : entered)
                                             StoreMark(now.Marks, entry);
                                         });
  bool closed = CloseRegister();
  if (status == RegisterStatus::Done && !closed) status = RegisterStatus::Failed;
  // Marks written but not flushed may be on the disk.
  if (status == RegisterStatus::Uncertain)
    WriteMessageLine("Ошибка ввода-вывода; оценки, возможно, записаны");
  else if (status != RegisterStatus::Done)
    WriteFailureLine(status);
}

}  // namespace

void SetMarks() {
  static const Text title = Utf8ToCp866("----- Выставление оценок -----");
  std::uint16_t number = 0;
  RecordPos pos = AskRecord(title, number);
  if (pos != NoRecord) EditMarksAt(pos, number);
  WriteLine();
}
