#include "register/delete_record.h"

#include <cstddef>

#include "console/console.h"
#include "register/ask_record.h"
#include "register/io_message.h"
#include "register/register_access.h"
#include "text/cp866.h"

void DeleteRecord() {
  static const Text title = Utf8ToCp866("----- Удаление записей -----");
  static const Text deleted = Utf8ToCp866("Запись удалена");

  std::uint16_t number = 0;
  RecordPos pos = AskRecord(title, number);
  if (pos != NoRecord) {
    // Read again under the lock and only the deleted byte written: marks
    // that another copy stored meanwhile stay.
    RegisterStatus status = RegisterStatus::Failed;
    if (OpenRegister())
      status = ChangeRecordAt(pos, number, offsetof(StudentRec, Deleted), 1,
                              [](StudentRec& rec) { rec.Deleted = 1; });
    else
      status = OpenFailure();
    CloseRegister();  // the outcome is settled before the close
    if (status == RegisterStatus::Done) {
      Write(deleted);
      WriteLine();
    } else if (status == RegisterStatus::Uncertain) {
      // The byte was written, but not flushed: it may be on the disk.
      WriteMessageLine("Ошибка ввода-вывода; запись, возможно, удалена");
    } else {
      WriteFailureLine(status);
    }
  }
  WriteLine();
}
