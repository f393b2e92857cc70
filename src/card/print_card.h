#pragma once
#include "console/text_sink.h"
#include "register/student_rec.h"

// The field card: nine labelled lines, values from column 18, then an empty
// line. The same text goes to the screen and to export files.
void PrintCard(TextSink& sink, const StudentRec& rec);
