#pragma once
#include <string>

// The columns of the register's table file, in the order export writes them.
// Their names are UTF-8.
enum Column : int {
  ColDeleted,  // «Удалена»: only with deleted records
  ColNumber,
  ColSecName,
  ColName,
  ColPatronymic,
  ColBirth,
  ColAddress,
  ColSpeciality,
  ColGroup,
  ColEnter,
  ColFirstSubject,  // subject k (1 to 10) is column ColFirstSubject + k - 1
  ColumnCount = ColFirstSubject + 10,
};

const std::string& ColumnName(int column);

// The cell of ColDeleted.
inline constexpr const char* DeletedYes = "да";
inline constexpr const char* DeletedNo = "нет";
