#pragma once
#include "register/student_rec.h"

// Takes subject numbers and marks on the screen until a number outside 1 to
// 10, storing each mark in the record's Marks (and nothing else of it).
void MarksDialog(StudentRec& rec);
