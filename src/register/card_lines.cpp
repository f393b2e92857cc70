/*
 * Turns a record and its marks into CP866 lines for callers to output. MarksReportLines puts a
 * heading on top of what MarksLines builds.
 */
#include "register/card_lines.h"

#include "register/field_labels.h"
#include "text/cp866.h"

std::vector<Text> CardLines(const StudentRec& rec) {
  const FieldLabelTexts& label = FieldLabels();
  auto number = [](const Text& l, std::uint16_t value) { return l + std::to_string(value); };
  return {
      number(label.Number, rec.Number),         label.SecName + FieldValue(rec.SecName),
      label.Name + FieldValue(rec.Name),        label.Patronymic + FieldValue(rec.Patronymic),
      number(label.Birth, rec.Birth),           label.Address + FieldValue(rec.Address),
      number(label.Speciality, rec.Speciality), label.Group + FieldValue(rec.Group),
      number(label.Enter, rec.Enter),           Text(),
  };
}

std::vector<Text> MarksLines(const MarkSlot (&marks)[SlotCount]) {
  static const Text notRated = Utf8ToCp866(": не аттестован");
  std::vector<Text> lines;
  for (const MarkSlot& slot : marks) {
    if (!IsUsedSlot(slot)) continue;
    // Subject serves as an index here, so the IsUsedSlot check must stay ahead of it.
    Text line = Subjects[slot.Subject];
    // A mark of 5 gives ": 5"; 0 stands for no mark and is never printed as a digit.
    line += slot.Mark != 0 ? ": " + std::to_string(slot.Mark) : notRated;
    lines.push_back(line);
  }
  return lines;
}

std::vector<Text> MarksReportLines(const MarkSlot (&marks)[SlotCount]) {
  static const Text heading = Utf8ToCp866("Оценки по предметам");
  std::vector<Text> lines{heading, Text()};
  // The returned vector is a temporary that lives until the loop ends, so its strings can be moved
  // out.
  for (Text& line : MarksLines(marks)) lines.push_back(std::move(line));
  return lines;
}
