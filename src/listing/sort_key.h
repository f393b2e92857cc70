#pragma once
#include <cstdint>
#include <string_view>

#include "register/student_rec.h"

// The field the listing is sorted and selected by, 0 to 6: Number, SecName,
// Birth, Address, Speciality, Group, Enter.
using SortKey = int;
inline constexpr SortKey SortKeyCount = 7;

// SecName, Address and Group are texts; the other four are numbers.
bool IsTextKey(SortKey key);
// The unsigned value of a numeric key field.
std::uint16_t KeyNumber(const StudentRec& rec, SortKey key);
// The stored characters of a text key field, inside the record.
std::string_view KeyText(const StudentRec& rec, SortKey key);

// Texts by their unsigned bytes, a text before any longer one it begins with.
bool TextLess(std::string_view a, std::string_view b);
// Whether the key of a is less than the key of b.
bool KeyLess(const StudentRec& a, const StudentRec& b, SortKey key);
