#include "card/print_card.h"

#include "console/cp866.h"

void PrintCard(TextSink& sink, const StudentRec& rec) {
  // Every label is 17 characters, so that all values line up in column 18.
  static const Text number = Utf8ToCp866("Запись номер:    ");
  static const Text secName = Utf8ToCp866("Фамилия:         ");
  static const Text name = Utf8ToCp866("Имя:             ");
  static const Text patronymic = Utf8ToCp866("Отчество:        ");
  static const Text birth = Utf8ToCp866("Год рождения:    ");
  static const Text address = Utf8ToCp866("Адрес:           ");
  static const Text speciality = Utf8ToCp866("Специальность:   ");
  static const Text group = Utf8ToCp866("Группа:          ");
  static const Text enter = Utf8ToCp866("Год поступления: ");

  auto numberLine = [&sink](const Text& label, std::uint16_t value) {
    SinkText(sink, label);
    SinkNumber(sink, value);
    SinkLineEnd(sink);
  };
  auto textLine = [&sink](const Text& label, const Text& value) {
    SinkText(sink, label);
    SinkText(sink, value);
    SinkLineEnd(sink);
  };
  numberLine(number, rec.Number);
  textLine(secName, FieldValue(rec.SecName));
  textLine(name, FieldValue(rec.Name));
  textLine(patronymic, FieldValue(rec.Patronymic));
  numberLine(birth, rec.Birth);
  textLine(address, FieldValue(rec.Address));
  numberLine(speciality, rec.Speciality);
  textLine(group, FieldValue(rec.Group));
  numberLine(enter, rec.Enter);
  SinkLineEnd(sink);
}
