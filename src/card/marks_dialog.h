#pragma once
#include <vector>

#include "register/slot_for.h"
#include "register/student_rec.h"

// Takes subject numbers and marks on the screen until a number outside 1 to
// 10, storing each mark in the record's Marks (and nothing else of it), and
// each one stored, in order, in entered.
void MarksDialog(StudentRec& rec, std::vector<MarkEntry>& entered);
