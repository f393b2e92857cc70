/*
 * Fills a record from the console: flag and marks are cleared first, then each answer goes
 * straight into its field.
 */
#include "register/input_record.h"

#include "console/console.h"
#include "register/field_labels.h"

namespace {

// N is deduced from the field, so the read and the store use the same size.
template <std::size_t N>
void AskText(const Text& prompt, FieldText<N>& field) {
  Write(prompt);
  SetField(field, ReadField(static_cast<int>(N)));
}

// For example, 67536 is stored as 2000.
std::uint16_t AskNumber(const Text& prompt) {
  Write(prompt);
  // A malformed answer gives 0; a typed value keeps its low 16 bits.
  return static_cast<std::uint16_t>(ReadNumber().Value);
}

}  // namespace

void InputRecord(StudentRec& rec) {
  const FieldLabelTexts& label = FieldLabels();
  rec.Deleted = 0;
  for (MarkSlot& slot : rec.Marks) slot = MarkSlot{0, 0};
  AskText(label.SecName, rec.SecName);
  AskText(label.Name, rec.Name);
  AskText(label.Patronymic, rec.Patronymic);
  rec.Birth = AskNumber(label.Birth);
  AskText(label.Address, rec.Address);
  rec.Speciality = AskNumber(label.Speciality);
  AskText(label.Group, rec.Group);
  rec.Enter = AskNumber(label.Enter);
  WriteLine();
}
