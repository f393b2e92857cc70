/*
 * Asks for a record, shows its card on a cleared screen and, if the user agrees, replaces the card
 * with a heading line and the marks. ShowRecord reads the record into its own copy once, so the
 * card and the marks come from the same state.
 */
#include "card/view_record.h"

#include "card/print_card.h"
#include "card/print_marks.h"
#include "card/print_student_line.h"
#include "console/console.h"
#include "console/prompts.h"
#include "register/ask_record.h"
#include "register/io_message.h"
#include "text/cp866.h"

namespace {

void ShowRecord(RecordPos pos) {
  static const Text question = Utf8ToCp866("Показать успеваемость [y/n] ?");
  StudentRec rec;
  // The register is closed again before anything of the record shows.
  if (!ReadRecordAt(pos, rec)) {
    WriteIoErrorLine();
    return;
  }
  TextSink screen = ScreenSink();
  ClearScreen();
  PrintCard(screen, rec);
  if (!AskYesNo(question)) return;
  ClearScreen();
  PrintStudentLine(screen, rec);
  PrintMarksReport(screen, rec.Marks);
}

}  // namespace

void ViewRecord() {
  static const Text title = Utf8ToCp866("----- Просмотр записей -----");
  RecordPos pos = AskRecord(title);
  if (pos != NoRecord) ShowRecord(pos);
  WriteLine();
}
