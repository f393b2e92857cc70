#include "card/print_card.h"

#include "register/field_labels.h"

void PrintCard(TextSink& sink, const StudentRec& rec) {
  const FieldLabelTexts& label = FieldLabels();
  auto numberLine = [&sink](const Text& l, std::uint16_t value) {
    SinkText(sink, l);
    SinkNumber(sink, value);
    SinkLineEnd(sink);
  };
  auto textLine = [&sink](const Text& l, const Text& value) {
    SinkText(sink, l);
    SinkText(sink, value);
    SinkLineEnd(sink);
  };
  numberLine(label.Number, rec.Number);
  textLine(label.SecName, FieldValue(rec.SecName));
  textLine(label.Name, FieldValue(rec.Name));
  textLine(label.Patronymic, FieldValue(rec.Patronymic));
  numberLine(label.Birth, rec.Birth);
  textLine(label.Address, FieldValue(rec.Address));
  numberLine(label.Speciality, rec.Speciality);
  textLine(label.Group, FieldValue(rec.Group));
  numberLine(label.Enter, rec.Enter);
  SinkLineEnd(sink);
}
