#include "register/input_record.h"

#include "console/console.h"
#include "console/cp866.h"

namespace {

// Every prompt is 17 characters, so all answers start in column 18.
template <std::size_t N>
void AskText(const Text& prompt, FieldText<N>& field) {
  Write(prompt);
  SetField(field, ReadField(static_cast<int>(N)));
}

std::uint16_t AskNumber(const Text& prompt) {
  Write(prompt);
  // A malformed answer gives 0; a typed value keeps its low 16 bits.
  return static_cast<std::uint16_t>(ReadNumber().Value);
}

}  // namespace

void InputRecord(StudentRec& rec) {
  static const Text secName = Utf8ToCp866("Фамилия:         ");
  static const Text name = Utf8ToCp866("Имя:             ");
  static const Text patronymic = Utf8ToCp866("Отчество:        ");
  static const Text birth = Utf8ToCp866("Год рождения:    ");
  static const Text address = Utf8ToCp866("Адрес:           ");
  static const Text speciality = Utf8ToCp866("Специальность:   ");
  static const Text group = Utf8ToCp866("Группа:          ");
  static const Text enter = Utf8ToCp866("Год поступления: ");

  rec.Deleted = 0;
  for (MarkSlot& slot : rec.Marks) slot = MarkSlot{0, 0};
  AskText(secName, rec.SecName);
  AskText(name, rec.Name);
  AskText(patronymic, rec.Patronymic);
  rec.Birth = AskNumber(birth);
  AskText(address, rec.Address);
  rec.Speciality = AskNumber(speciality);
  AskText(group, rec.Group);
  rec.Enter = AskNumber(enter);
  WriteLine();
}
