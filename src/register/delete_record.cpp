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
    CloseRegister();  // the outcome is settled before the close
    if (status == RegisterStatus::Done) {
      Write(deleted);
      WriteLine();
    } else {
      WriteFailureLine(status);
    }
  }
  WriteLine();
}
