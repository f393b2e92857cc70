/*
 * Builds the heading as one text, with a single blank between name and group.
 */
#include "card/print_student_line.h"

#include "register/name_with_initials.h"

void PrintStudentLine(TextSink& sink, const StudentRec& rec) {
  SinkText(sink, NameWithInitials(rec) + ' ' + FieldValue(rec.Group));
  SinkLineEnd(sink);
}
