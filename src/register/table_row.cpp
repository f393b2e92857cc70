#include "register/table_row.h"

#include "register/name_with_initials.h"
#include "text/text_utils.h"

Text TableRow(const StudentRec& rec) {
  static const Text cell = "\xB3 ";  // the box-drawing bar of code page 866 and a blank
  return FitWidth(NumToStr(rec.Number), 5) + cell + FitWidth(NameWithInitials(rec), 24) + cell +
         FitWidth(FieldValue(rec.Group), 7) + cell + FitWidth(NumToStr(rec.Speciality), 14) + cell +
         FitWidth(NumToStr(rec.Enter), 4);
}
