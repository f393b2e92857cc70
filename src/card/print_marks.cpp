#include "card/print_marks.h"

#include "text/cp866.h"

void PrintMarks(TextSink& sink, const MarkSlot (&marks)[SlotCount]) {
  static const Text notRated = Utf8ToCp866(": не аттестован");
  for (const MarkSlot& slot : marks) {
    // Subject 0 is an empty slot. A number above the catalogue, which only a
    // register from elsewhere holds, has no name: that slot is skipped too.
    if (slot.Subject == 0 || slot.Subject > SubjectCount) continue;
    SinkText(sink, Subjects[slot.Subject]);
    if (slot.Mark != 0) {
      SinkText(sink, ": ");
      SinkNumber(sink, slot.Mark);
    } else {
      SinkText(sink, notRated);
    }
    SinkLineEnd(sink);
  }
}

void PrintMarksReport(TextSink& sink, const MarkSlot (&marks)[SlotCount]) {
  static const Text heading = Utf8ToCp866("Оценки по предметам");
  SinkText(sink, heading);
  SinkLineEnd(sink);
  SinkLineEnd(sink);
  PrintMarks(sink, marks);
}
