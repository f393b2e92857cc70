/*
 * Converts the labels once, on the first call, and gives every caller the same object.
 */
#include "register/field_labels.h"

#include "text/cp866.h"

const FieldLabelTexts& FieldLabels() {
  // Values go by position: their order must match the members.
  static const FieldLabelTexts labels{
      Utf8ToCp866("Запись номер:    "), Utf8ToCp866("Фамилия:         "),
      Utf8ToCp866("Имя:             "), Utf8ToCp866("Отчество:        "),
      Utf8ToCp866("Год рождения:    "), Utf8ToCp866("Адрес:           "),
      Utf8ToCp866("Специальность:   "), Utf8ToCp866("Группа:          "),
      Utf8ToCp866("Год поступления: "),
  };
  return labels;
}
