/*
 * Builds the header row that tests expect from an export and joins a command's messages into one
 * string to compare.
 */
#include "exchange_fixture.h"

#include "support/record_fixtures.h"

std::string HeaderRow(char separator) {
  std::string s =
      "Номер,Фамилия,Имя,Отчество,Год рождения,Адрес,Специальность,Группа,Год поступления,"
      "Высшая математика,Информатика,Иностранный язык,Микроэкономика,История экономики,"
      "Концепции современного естествознания,Культурология,Культура речи,"
      "Этика деловых отношений,Физическая культура\r\n";
  // No column name contains a comma, so this changes separators only.
  for (char& c : s)
    if (c == ',') c = separator;
  return s;
}

std::string Messages(const CommandIo& io) {
  std::string s;
  for (const std::string& m : io.Errors) s += m + "\n";
  return s;
}
