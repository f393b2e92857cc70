#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "register/student_rec.h"

// The columns of the register's table file, in the order export writes them.
// Export writes its cells from this table, import reads them by it and the
// header is made of its names: a column moved or added here is moved or
// added in all three.

// Deleted and Ordinal are written, never imported: import adds live records
// and numbers them in order.
enum class CellKind : std::uint8_t {
  Deleted,      // «да» or «нет» from the Deleted byte; only with deleted records
  Ordinal,      // the record's number
  TextField,    // of Capacity characters
  NumberField,  // 16 bits, 0 to Capacity
  Mark,         // the mark of Subject, 0 to Capacity; empty when the record has none
};

struct CsvColumn {
  const char* Name;  // UTF-8; nullptr: the subject's name in the catalogue
  CellKind Kind;
  std::size_t Offset;  // of the field in the record; the slots for a mark
  unsigned Capacity;   // characters of a text, the largest number or mark
  int Subject;         // 1 to 10 for a mark
};

namespace csv_table {

constexpr unsigned MaxNumber = 65535;  // of a 16-bit field
constexpr unsigned MaxMark = 15;

constexpr CsvColumn TextColumn(const char* name, std::size_t offset, std::size_t capacity) {
  return {name, CellKind::TextField, offset, static_cast<unsigned>(capacity), 0};
}
constexpr CsvColumn NumberColumn(const char* name, std::size_t offset) {
  return {name, CellKind::NumberField, offset, MaxNumber, 0};
}
constexpr CsvColumn MarkColumn(int subject) {
  return {nullptr, CellKind::Mark, offsetof(StudentRec, Marks), MaxMark, subject};
}

}  // namespace csv_table

inline constexpr CsvColumn CsvColumns[] = {
    {"Удалена", CellKind::Deleted, offsetof(StudentRec, Deleted), 0, 0},
    {"Номер", CellKind::Ordinal, offsetof(StudentRec, Number), csv_table::MaxNumber, 0},
    csv_table::TextColumn("Фамилия", offsetof(StudentRec, SecName),
                          sizeof StudentRec::SecName.Chars),
    csv_table::TextColumn("Имя", offsetof(StudentRec, Name), sizeof StudentRec::Name.Chars),
    csv_table::TextColumn("Отчество", offsetof(StudentRec, Patronymic),
                          sizeof StudentRec::Patronymic.Chars),
    csv_table::NumberColumn("Год рождения", offsetof(StudentRec, Birth)),
    csv_table::TextColumn("Адрес", offsetof(StudentRec, Address), sizeof StudentRec::Address.Chars),
    csv_table::NumberColumn("Специальность", offsetof(StudentRec, Speciality)),
    csv_table::TextColumn("Группа", offsetof(StudentRec, Group), sizeof StudentRec::Group.Chars),
    csv_table::NumberColumn("Год поступления", offsetof(StudentRec, Enter)),
    csv_table::MarkColumn(1),
    csv_table::MarkColumn(2),
    csv_table::MarkColumn(3),
    csv_table::MarkColumn(4),
    csv_table::MarkColumn(5),
    csv_table::MarkColumn(6),
    csv_table::MarkColumn(7),
    csv_table::MarkColumn(8),
    csv_table::MarkColumn(9),
    csv_table::MarkColumn(10),
};

inline constexpr int ColumnCount = static_cast<int>(std::size(CsvColumns));

// A text field is its length byte, then its characters.
static_assert(offsetof(FieldText<1>, Chars) == 1);

namespace csv_table {

// Each subject once, the deleted mark and the number once each, every field
// inside the record.
consteval bool Sound() {
  int marks = 0, subjects = 0, deleted = 0, ordinal = 0;
  for (const CsvColumn& c : CsvColumns) {
    std::size_t size = c.Kind == CellKind::TextField ? 1 + c.Capacity
                       : c.Kind == CellKind::Mark    ? sizeof(MarkSlot) * SlotCount
                       : c.Kind == CellKind::Deleted ? 1
                                                     : 2;
    if (c.Offset + size > RecordSize) return false;
    if (c.Kind == CellKind::Mark) ++marks, subjects |= 1 << c.Subject;
    deleted += c.Kind == CellKind::Deleted;
    ordinal += c.Kind == CellKind::Ordinal;
  }
  return marks == SubjectCount && subjects == (1 << (SubjectCount + 1)) - 2 && deleted == 1 &&
         ordinal == 1;
}
static_assert(Sound());

}  // namespace csv_table

// The column of a kind that the table has once (Deleted, Ordinal).
consteval int ColumnOfKind(CellKind kind) {
  int c = 0;
  while (CsvColumns[c].Kind != kind) ++c;
  return c;
}

// The column of the record's field at offset.
consteval int ColumnOfField(std::size_t offset) {
  int c = 0;
  while (CsvColumns[c].Offset != offset) ++c;
  return c;
}

const std::string& ColumnName(int column);

// The cell of the Deleted column.
inline constexpr const char* DeletedYes = "да";
inline constexpr const char* DeletedNo = "нет";
