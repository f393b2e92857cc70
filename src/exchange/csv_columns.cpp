#include "exchange/csv_columns.h"

#include "register/student_rec.h"
#include "text/cp866.h"

const std::string& ColumnName(int column) {
  static const std::string* names = [] {
    static std::string n[ColumnCount] = {"Удалена",  "Номер",          "Фамилия", "Имя",
                                         "Отчество", "Год рождения",   "Адрес",   "Специальность",
                                         "Группа",   "Год поступления"};
    for (int k = 1; k <= SubjectCount; ++k) n[ColFirstSubject + k - 1] = Cp866ToUtf8(Subjects[k]);
    return n;
  }();
  return names[column];
}
