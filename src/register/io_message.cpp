/*
 * Writes the commands' one-line messages in CP866. WriteFailureLine picks one by status, while
 * BusyOrStoppedMessage only returns a text.
 */
#include "register/io_message.h"

#include "console/console.h"
#include "os/stop_request.h"
#include "text/cp866.h"

void WriteIoErrorLine() {
  static const Text message = Utf8ToCp866("Ошибка ввода-вывода");
  Write(message);
  WriteLine();
}

void WriteBusyLine() {
  static const Text message = Utf8ToCp866(BusyMessage);
  Write(message);
  WriteLine();
}

void WriteNotFoundLine() {
  static const Text message = Utf8ToCp866("Запись не найдена");
  Write(message);
  WriteLine();
}

void WriteMessageLine(const char* utf8) {
  Write(Utf8ToCp866(utf8));
  WriteLine();
}

// Failed, Full and Uncertain all end in the input-output line, so DeleteRecord handles Uncertain
// before calling this.
void WriteFailureLine(RegisterStatus status) {
  if (status == RegisterStatus::Busy)
    WriteBusyLine();
  else if (status == RegisterStatus::NotFound)
    WriteNotFoundLine();
  else if (status == RegisterStatus::ReadOnly)
    WriteMessageLine("Файл базы открыт только для чтения");
  else
    WriteIoErrorLine();
}

const char* BusyOrStoppedMessage() {
  // The stop request is checked now, not when the lock failed.
  return StopRequested() ? StoppedMessage : BusyMessage;
}
