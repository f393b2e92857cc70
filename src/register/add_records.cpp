#include "register/add_records.h"

#include <cstring>

#include "console/console.h"
#include "console/prompts.h"
#include "register/input_record.h"
#include "register/io_message.h"
#include "register/register_access.h"
#include "text/cp866.h"

namespace {

// Opens the register, or creates it with its directory entry flushed, and
// tells how many whole records it holds.
bool OpenToAdd(std::uint64_t& count) {
  count = 0;
  if (RegisterExists()) return OpenRegister() && RegisterRecordCount(count);
  return CreateForAppend(count) && FileSyncDirectoryPath(RegisterFile.Path);
}

}  // namespace

void AddRecords() {
  static const Text title = Utf8ToCp866("Вводите данные");
  static const Text again = Utf8ToCp866("Продолжить ввод [y/n] ?");
  static const Text full = Utf8ToCp866("Ошибка: в базе не может быть больше 65535 записей");
  static const Text retry = Utf8ToCp866("Повторить запись [y/n] ?");

  std::uint64_t count = 0;
  if (!OpenToAdd(count)) {
    RegisterStatus status = RegisterFile.File.Id < 0 ? OpenFailure() : RegisterStatus::Failed;
    CloseRegister();  // opened but not measured
    WriteFailureLine(status);
    return;
  }
  StudentRec rec;
  std::memset(&rec, 0, sizeof rec);
  for (;;) {
    if (count >= MaxRecords) {
      Write(full);
      WriteLine();
      break;
    }
    ClearScreen();
    Write(title);
    WriteLine();
    InputRecord(rec);
    if (InputEnded()) break;  // a form cut off is no record
    // Another copy may have appended during the form: the record goes to the
    // end as it is now, numbered from there, and is flushed before the
    // question, and the register is locked around that alone.
    std::uint16_t number = 0;
    RegisterStatus status = AppendToOpenRegister(rec, number);
    if (status == RegisterStatus::Busy) {
      // Another copy held the register past the wait: the record typed is
      // kept and offered again, under the busy line, until it is stored or
      // the user gives up; then the line stands.
      WriteBusyLine();
      bool retried = true;
      while (status == RegisterStatus::Busy && (retried = AskYesNo(retry)))
        status = AppendToOpenRegister(rec, number);
      if (!retried) {
        CloseRegister();
        return;
      }
    }
    if (status == RegisterStatus::Full) {
      Write(full);
      WriteLine();
      break;
    }
    if (status != RegisterStatus::Done) {
      CloseRegister();
      // A flush that failed, and then the cut back as well: the record may be in.
      if (status == RegisterStatus::Uncertain)
        WriteMessageLine("Ошибка ввода-вывода; запись, возможно, добавлена");
      else
        WriteFailureLine(status);
      return;
    }
    count = number;
    if (!AskYesNo(again)) break;
  }
  if (!CloseRegister()) WriteIoErrorLine();
}
