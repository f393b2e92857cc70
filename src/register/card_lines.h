#pragma once
#include <vector>

#include "register/student_rec.h"
#include "text/text.h"

// The text of a record's card and marks list, line by line without line
// ends, for the screen, export files and the companion commands alike.

// Nine labelled lines, values from column 18, then an empty line.
std::vector<Text> CardLines(const StudentRec& rec);
// One line per used slot, in slot order: the subject's name, then ": " and
// the mark, or ": не аттестован" for mark 0.
std::vector<Text> MarksLines(const MarkSlot (&marks)[SlotCount]);
// "Оценки по предметам", an empty line, then the marks list: the part of the
// screen view and of the export block that follows the card or heading.
std::vector<Text> MarksReportLines(const MarkSlot (&marks)[SlotCount]);
