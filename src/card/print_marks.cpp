/*
 * Both printers take finished lines from the register's formatting functions and send them through
 * PrintLines, which ends every line, the last one included.
 */
#include "card/print_marks.h"

#include "register/card_lines.h"

namespace {

void PrintLines(TextSink& sink, const std::vector<Text>& lines) {
  for (const Text& line : lines) {
    SinkText(sink, line);
    SinkLineEnd(sink);
  }
}

}  // namespace

void PrintMarks(TextSink& sink, const MarkSlot (&marks)[SlotCount]) {
  PrintLines(sink, MarksLines(marks));
}

void PrintMarksReport(TextSink& sink, const MarkSlot (&marks)[SlotCount]) {
  PrintLines(sink, MarksReportLines(marks));
}
