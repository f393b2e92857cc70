/*
 * Joins the surname and two initials, each cast to char.
 */
#include "register/name_with_initials.h"

Text NameWithInitials(const StudentRec& rec) {
  return FieldValue(rec.SecName) + ' ' + static_cast<char>(FieldInitial(rec.Name)) + '.' +
         static_cast<char>(FieldInitial(rec.Patronymic)) + '.';
}
