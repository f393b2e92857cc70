#pragma once
#include "console/text_sink.h"
#include "register/student_rec.h"

// The one-line heading "Петров И.С. ЭК-21": surname, initials, group. An empty
// first name or patronymic gives a blank for its initial.
void PrintStudentLine(TextSink& sink, const StudentRec& rec);
