#include "card/marks_dialog.h"

#include <cstdint>

#include "card/print_student_line.h"
#include "console/console.h"
#include "console/prompts.h"
#include "console/text_sink.h"
#include "text/cp866.h"
#include "text/text_utils.h"

namespace {

constexpr std::uint8_t SubjectLineWidth = 40;

void DrawDialog(const StudentRec& rec) {
  static const Text heading = Utf8ToCp866("Аттестация ");
  ClearScreen();
  Write(heading);
  WriteLine();
  TextSink screen = ScreenSink();
  PrintStudentLine(screen, rec);
  WriteLine();
  for (int i = 1; i <= SubjectCount; ++i) {
    Write(FitWidth(NumToStr(i) + ". " + Subjects[i], SubjectLineWidth));
    WriteLine();
  }
  WriteLine();
}

}  // namespace

void MarksDialog(StudentRec& rec, std::vector<MarkEntry>& entered) {
  static const Text subjectPrompt = Utf8ToCp866("Введите номер дисциплины: ");
  static const Text notStored = Utf8ToCp866("Оценка не записана: все места для оценок заняты");
  for (;;) {
    DrawDialog(rec);
    Write(subjectPrompt);
    auto subject = static_cast<std::uint8_t>(ReadNumber().Value);  // the low 8 bits
    WriteLine();
    if (subject == 0 || subject > SubjectCount) return;
    Write(Subjects[subject]);
    Write(": ");
    auto mark = static_cast<std::uint8_t>(ReadNumber().Value & 0x0F);  // the low 4 bits
    if (InputEnded()) return;  // the answer was cut off: it is not stored
    MarkEntry entry{subject, mark};
    if (!StoreMark(rec.Marks, entry)) {
      // Ten slots used, none by this subject: nothing is written outside them.
      // The pause keeps the line readable before the screen is rebuilt.
      Write(notStored);
      WriteLine();
      PressAnyKey();
      continue;
    }
    entered.push_back(entry);
  }
}
