/*
 * Converts the message on the first call, then writes that same text each time.
 */
#include "card/io_error.h"

#include "console/console.h"
#include "console/cp866.h"

void SayIoError() {
  static const Text message = Utf8ToCp866("Ошибка ввода-вывода");
  Write(message);
  WriteLine();
}
