#include "card/view_record.h"

#include "card/io_error.h"
#include "card/print_card.h"
#include "card/print_marks.h"
#include "card/print_student_line.h"
#include "card/record_prompt.h"
#include "console/console.h"
#include "console/cp866.h"
#include "console/prompts.h"

namespace {

void ShowRecord(RecordPos pos) {
  static const Text question = Utf8ToCp866("Показать успеваемость [y/n] ?");
  StudentRec rec;
  // The register is closed again before anything of the record shows.
  if (!ReadRecordAt(pos, rec)) {
    SayIoError();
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
