#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "register/student_rec.h"

// A row of an import that brings a student the register has already, or
// that an earlier row brings: surname, name, patronymic and year of birth
// equal under the companion commands' fold.
struct DuplicateRow {
  std::size_t Row;             // index among the rows
  bool InRegister;             // the same as a live record...
  std::uint16_t Number;        // ...with this number
  std::size_t EarlierRow = 0;  // or else as this earlier row
};

// The duplicates among rows, in their order; deleted records of the
// register do not count.
std::vector<DuplicateRow> FindDuplicates(const std::vector<StudentRec>& rows,
                                         const std::vector<StudentRec>& registerRecords);
