#pragma once
#include <cstdint>
#include <string_view>

#include "register/student_rec.h"

// The field the listing is sorted and selected by, in the order of the sort
// dialogue's keys 1 to 7.
enum class SortKey : std::uint8_t { Number, SecName, Birth, Address, Speciality, Group, Enter };
inline constexpr int SortKeyCount = 7;

// Inline, as the sort asks them of every record.

// SecName, Address and Group are texts; the other four are numbers.
inline bool IsTextKey(SortKey key) {
  return key == SortKey::SecName || key == SortKey::Address || key == SortKey::Group;
}

// The unsigned value of a numeric key field.
inline std::uint16_t KeyNumber(const StudentRec& rec, SortKey key) {
  switch (key) {
    case SortKey::Number: return rec.Number;
    case SortKey::Birth: return rec.Birth;
    case SortKey::Speciality: return rec.Speciality;
    default: return rec.Enter;
  }
}

// The stored characters of a text field, inside the record; a length byte
// above the capacity counts as the capacity.
template <std::size_t N>
std::string_view FieldView(const FieldText<N>& f) {
  return {reinterpret_cast<const char*>(f.Chars), f.Len > N ? N : f.Len};
}

// The stored characters of a text key field, inside the record.
inline std::string_view KeyText(const StudentRec& rec, SortKey key) {
  switch (key) {
    case SortKey::SecName: return FieldView(rec.SecName);
    case SortKey::Address: return FieldView(rec.Address);
    default: return FieldView(rec.Group);
  }
}
