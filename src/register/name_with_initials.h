#pragma once
#include "register/student_rec.h"
#include "text/text.h"

// The surname, a blank and the initials of the name and patronymic, each
// with its point ("Петров И.С."): the name of the table row and the heading.
Text NameWithInitials(const StudentRec& rec);
