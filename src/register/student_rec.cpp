/*
 * Holds the register's name and the subject names, converted to code page 866 at program start, so
 * another file's static initializer cannot count on them being filled.
 */
#include "register/student_rec.h"

#include "text/cp866.h"

const Text RegisterName = RegisterNameUtf8;

const Text Subjects[SubjectCount + 1] = {
    "",
    Utf8ToCp866("Высшая математика"),
    Utf8ToCp866("Информатика"),
    Utf8ToCp866("Иностранный язык"),
    Utf8ToCp866("Микроэкономика"),
    Utf8ToCp866("История экономики"),
    Utf8ToCp866("Концепции современного естествознания"),
    Utf8ToCp866("Культурология"),
    Utf8ToCp866("Культура речи"),
    Utf8ToCp866("Этика деловых отношений"),
    Utf8ToCp866("Физическая культура"),
};
