#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "exchange/command_io.h"
#include "register/field_labels.h"
#include "register/student_rec.h"

// A field that edit changes: a text of Capacity characters, or (Capacity 0)
// a 16-bit number.
struct EditableField {
  const char* Option;  // the long option, without its dashes
  std::size_t Offset;  // in the record image
  std::size_t Capacity;
  Text FieldLabelTexts::*Label;  // the record card's line
};

// In the order of the card.
inline constexpr EditableField EditableFields[] = {
    {"surname", offsetof(StudentRec, SecName), sizeof StudentRec::SecName.Chars,
     &FieldLabelTexts::SecName},
    {"name", offsetof(StudentRec, Name), sizeof StudentRec::Name.Chars, &FieldLabelTexts::Name},
    {"patronymic", offsetof(StudentRec, Patronymic), sizeof StudentRec::Patronymic.Chars,
     &FieldLabelTexts::Patronymic},
    {"birth", offsetof(StudentRec, Birth), 0, &FieldLabelTexts::Birth},
    {"address", offsetof(StudentRec, Address), sizeof StudentRec::Address.Chars,
     &FieldLabelTexts::Address},
    {"speciality", offsetof(StudentRec, Speciality), 0, &FieldLabelTexts::Speciality},
    {"group", offsetof(StudentRec, Group), sizeof StudentRec::Group.Chars,
     &FieldLabelTexts::Group},
    {"entered", offsetof(StudentRec, Enter), 0, &FieldLabelTexts::Enter},
};
inline constexpr int EditableFieldCount = static_cast<int>(std::size(EditableFields));

struct FieldEdit {
  int Field;            // index in EditableFields
  std::string Text;     // the new text, UTF-8
  std::uint16_t Value;  // the new number
};

struct EditOptions {
  std::string RegisterPath = RegisterNameUtf8;
  std::uint16_t Number = 0;
  std::vector<FieldEdit> Changes;  // a field named twice takes its last value
  bool DryRun = false;
  bool Force = false;  // writes a register that looks like none as well
};

// Changes the named fields of the live record with the number in place, all
// together or not at all, under the exclusive lock, flushed; its number, its
// marks and every byte outside the changed fields stay. A text that does not
// fit its field, or has a character the register cannot hold, is refused and
// nothing is written. Writes each changed field's card line, old → new, to
// io.Out.
int EditRecord(const EditOptions& options, CommandIo& io);

// A text of the command line (UTF-8) as the characters of a field of
// capacity N, all zeros behind it; problem says why it cannot be one.
bool ArgumentText(const std::string& utf8, std::uint8_t* chars, std::size_t capacity,
                  std::uint8_t& length, std::string& problem);

// Between the old and the new value of a change that a command shows.
inline constexpr const char* ChangeArrow = " → ";
