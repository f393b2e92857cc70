#include "register/add_records.h"

#include <cstring>

#include "console/console.h"
#include "console/cp866.h"
#include "console/file_exists.h"
#include "console/prompts.h"
#include "register/input_record.h"
#include "register/io_message.h"
#include "register/register_access.h"

void AddRecords() {
  static const Text title = Utf8ToCp866("Вводите данные");
  static const Text again = Utf8ToCp866("Продолжить ввод [y/n] ?");
  static const Text full = Utf8ToCp866("Ошибка: в базе не может быть больше 65535 записей");

  std::uint64_t count = 0;
  bool opened = FileExists(RegisterName) ? OpenForAppend(count) : CreateForAppend(count);
  if (!opened) {
    CloseRegister();  // opened but not measured or positioned
    WriteIoErrorLine();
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
    // The position it is written at, plus one.
    rec.Number = static_cast<std::uint16_t>(count + 1);
    if (!WriteRecord(rec)) {
      CloseRegister();
      WriteIoErrorLine();
      return;
    }
    ++count;
    if (!AskYesNo(again)) break;
  }
  if (!CloseRegister()) WriteIoErrorLine();
}
