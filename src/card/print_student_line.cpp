#include "card/print_student_line.h"

void PrintStudentLine(TextSink& sink, const StudentRec& rec) {
  SinkText(sink, FieldValue(rec.SecName));
  SinkChar(sink, ' ');
  SinkChar(sink, FieldInitial(rec.Name));
  SinkChar(sink, '.');
  SinkChar(sink, FieldInitial(rec.Patronymic));
  SinkText(sink, ". ");
  SinkText(sink, FieldValue(rec.Group));
  SinkLineEnd(sink);
}
