#pragma once
#include "register/student_rec.h"
#include "text/text.h"

// A record's row of the table listing: 62 characters of code page 866, the
// cells of Number, the name with initials, Group, Speciality and Enter cut
// or padded to 5, 24, 7, 14 and 4 characters behind bars. No line end.
Text TableRow(const StudentRec& rec);
