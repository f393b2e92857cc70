#pragma once
#include <bit>
#include <cstdint>
#include <cstddef>
#include <cstring>

#include "text/text.h"

// The student record: one and the same 114-byte image in the file and in
// memory, little-endian, no gaps. The 16-bit fields are unaligned: read them
// by value (EXPECT_EQ(+rec.Number, 1)), never bind a reference or pointer.

#pragma pack(push, 1)

// A text field of capacity N: a length byte, then N character bytes of which
// only the first Len mean anything.
template <std::size_t N>
struct FieldText {
  std::uint8_t Len;
  std::uint8_t Chars[N];
};

struct MarkSlot {
  std::uint8_t Mark;     // 0 = no mark yet, 1..15
  std::uint8_t Subject;  // 0 = empty slot, 1..10
};

inline constexpr int SlotCount = 10;

struct StudentRec {
  std::uint8_t Deleted;  // 0 live; anything else counts as deleted
  std::uint16_t Number;
  FieldText<20> SecName;
  FieldText<10> Name;
  FieldText<15> Patronymic;
  std::uint16_t Birth;
  FieldText<25> Address;
  std::uint16_t Speciality;
  FieldText<10> Group;
  std::uint16_t Enter;
  MarkSlot Marks[SlotCount];
};

#pragma pack(pop)

inline constexpr std::size_t RecordSize = 114;
static_assert(sizeof(StudentRec) == RecordSize, "the record image is 114 bytes");
static_assert(std::endian::native == std::endian::little,
              "the record image is used in place and its integers are little-endian");
static_assert(offsetof(StudentRec, SecName) == 3 && offsetof(StudentRec, Birth) == 51 &&
              offsetof(StudentRec, Speciality) == 79 && offsetof(StudentRec, Enter) == 92 &&
              offsetof(StudentRec, Marks) == 94);

inline constexpr const char* RegisterNameUtf8 = "qorvan.dat";
extern const Text RegisterName;

inline constexpr int SubjectCount = 10;
// Subjects[k] for k = 1..10; entry 0 is unused.
extern const Text Subjects[SubjectCount + 1];

// A slot that holds a subject of the catalogue: 0 is an empty slot, and a
// number above the catalogue, which only a register from elsewhere holds,
// names none.
inline bool IsUsedSlot(const MarkSlot& slot) {
  return slot.Subject >= 1 && slot.Subject <= SubjectCount;
}

// The text of a field; a length byte above the capacity counts as the capacity.
template <std::size_t N>
Text FieldValue(const FieldText<N>& f) {
  std::size_t len = f.Len > N ? N : f.Len;
  return Text(reinterpret_cast<const char*>(f.Chars), len);
}

// Stores at most N characters and zeroes every byte behind them.
template <std::size_t N>
void SetField(FieldText<N>& f, const Text& s) {
  std::size_t len = s.size() > N ? N : s.size();
  std::memset(f.Chars, 0, N);
  std::memcpy(f.Chars, s.data(), len);
  f.Len = static_cast<std::uint8_t>(len);
}

// The first character of a field for an initial; a blank for an empty field.
template <std::size_t N>
std::uint8_t FieldInitial(const FieldText<N>& f) {
  return f.Len == 0 ? std::uint8_t{' '} : f.Chars[0];
}
