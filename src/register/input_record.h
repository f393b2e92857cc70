#pragma once
#include "register/student_rec.h"

// The entry form: eight prompts, one line each. Fills every byte of the
// record except Number.
void InputRecord(StudentRec& rec);
