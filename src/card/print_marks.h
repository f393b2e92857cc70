#pragma once
#include "console/text_sink.h"
#include "register/student_rec.h"

// One line per used slot, in slot order: the subject's name, then ": " and
// the mark, or ": не аттестован" for mark 0.
void PrintMarks(TextSink& sink, const MarkSlot (&marks)[SlotCount]);

// "Оценки по предметам", an empty line, then the marks list: the part of the
// screen view and of the export block that follows the card or heading.
void PrintMarksReport(TextSink& sink, const MarkSlot (&marks)[SlotCount]);
