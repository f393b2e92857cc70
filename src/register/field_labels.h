#pragma once
#include "text/text.h"

// The labels of the entry form and of the record card: each 17 characters,
// its text and colon, then blanks, so that every answer and every value
// starts in column 18.
struct FieldLabelTexts {
  Text Number;  // the card's first line; the form does not ask for it
  Text SecName;
  Text Name;
  Text Patronymic;
  Text Birth;
  Text Address;
  Text Speciality;
  Text Group;
  Text Enter;
};
const FieldLabelTexts& FieldLabels();
