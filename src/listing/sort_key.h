#pragma once
#include <cstdint>
#include <string_view>

#include "register/student_rec.h"

// The field the listing is sorted and selected by, in the order of the sort
// dialogue's keys 1 to 7.
enum class SortKey : std::uint8_t { Number, SecName, Birth, Address, Speciality, Group, Enter };
inline constexpr int SortKeyCount = 7;

// SecName, Address and Group are texts; the other four are numbers.
bool IsTextKey(SortKey key);
// The unsigned value of a numeric key field.
std::uint16_t KeyNumber(const StudentRec& rec, SortKey key);
// The stored characters of a text key field, inside the record.
std::string_view KeyText(const StudentRec& rec, SortKey key);
