#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "register/student_rec.h"

// The fields that the companion commands sort records by.
enum class SortField {
  Number,
  SecName,
  Name,
  Patronymic,
  Birth,
  Address,
  Speciality,
  Group,
  Enter,
  GroupLetters,  // the group as reports gather it: ё and е alike; no name of its own
};

// A comma list of field names (number, surname, name, patronymic, birth,
// address, speciality, group, entered); false with the bad word in bad.
bool ParseSortFields(const std::string& list, std::vector<SortField>& fields, std::string& bad);
// The names ParseSortFields takes, joined by commas.
std::string SortFieldNames();

// The order of list and report: group, then surname, name, patronymic.
std::vector<SortField> DefaultOrder();

// Puts picks (positions in records) in the order of the fields, texts in
// Russian alphabetical order, numbers as unsigned values; stable.
void OrderRecords(const std::vector<StudentRec>& records, std::vector<std::size_t>& picks,
                  const std::vector<SortField>& fields);
