/*
 * Leaves the layout to CardLines and ends each of its lines in the sink.
 */
#include "card/print_card.h"

#include "register/card_lines.h"

void PrintCard(TextSink& sink, const StudentRec& rec) {
  for (const Text& line : CardLines(rec)) {
    SinkText(sink, line);
    SinkLineEnd(sink);
  }
}
