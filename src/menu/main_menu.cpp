#include "menu/main_menu.h"

#include <new>

#include "card/export_record.h"
#include "card/set_marks.h"
#include "card/view_record.h"
#include "console/console.h"
#include "console/key_codes.h"
#include "listing/view_database.h"
#include "menu/banner.h"
#include "register/add_records.h"
#include "register/delete_record.h"
#include "register/io_message.h"
#include "register/register_access.h"
#include "text/cp866.h"

const KeySet MenuKeys = MakeKeySet({KeyEsc, '0', '1', '2', '3', '4', '5', '6'});

namespace {

void DrawMenu() {
  static const Text lines[] = {
      Utf8ToCp866("--- Основное меню ---"), Text(),
      Utf8ToCp866("1. Просмотреть базу"),   Utf8ToCp866("2. Добавить запись"),
      Utf8ToCp866("3. Удалить запись"),     Utf8ToCp866("4. Просмотреть запись"),
      Utf8ToCp866("5. Выставить оценки"),   Utf8ToCp866("6. Вывести в файл"),
      Utf8ToCp866("0. Закончить работу"),
  };
  ClearScreen();
  Write(Banner());
  WriteLine();
  WriteLine();
  for (const Text& line : lines) {
    Write(line);
    WriteLine();
  }
}

// A command cut short by a shortage of memory: its copy of the register and
// its open file are given back first, and the menu goes on.
void ReportNoMemory() {
  FreeAll();
  CloseRegister();  // does nothing when it is not open
  static const Text noMemory = Utf8ToCp866("Недостаточно памяти, команда прервана");
  WriteLine();
  Write(noMemory);
  WriteLine();
}

void RunCommand(std::uint8_t key) {
  switch (key) {
    case '1': ViewDatabase(); break;
    case '2': AddRecords(); break;
    case '3': DeleteRecord(); break;
    case '4': ViewRecord(); break;
    case '5': SetMarks(); break;
    default: ExportRecord(); break;
  }
}

}  // namespace

void MainMenu() {
  StartPrompts();
  BindRegister();
  for (;;) {
    DrawMenu();
    const std::uint8_t key = ReadKeyFrom(MenuKeys);
    if (key == '0' || key == KeyEsc) {
      ClearScreen();
      Write("Good bye");
      WriteLine();
      return;
    }
    // The big blocks report a shortage themselves; this catches the small
    // allocations of the standard library, so that none ends the program.
    try {
      // A write that another copy left unfinished is taken back first; one
      // that cannot be is an input-output error, and the command does not run.
      if (RecoverRegister() != RegisterStatus::Interrupted) {
        RunCommand(key);
      } else {
        WriteLine();
        WriteIoErrorLine();
      }
    } catch (const std::bad_alloc&) {
      ReportNoMemory();
    }
    PressAnyKey();
  }
}
