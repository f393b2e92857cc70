#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/csv_columns.h"
#include "register/student_rec.h"

// A row of a table file checked cell by cell into the record it brings.
struct RowChecker {
  RowChecker(bool cp866, bool raw, std::vector<std::string>& problems)
      : Cp866(cp866), Raw(raw), Problems(problems) {}
  bool Cp866;
  bool Raw;
  std::vector<int> ColumnOf;           // by cell
  std::vector<std::string>& Problems;  // of the row
  std::size_t Line = 0;
  int Marks[SubjectCount + 1] = {};  // by subject; -1: none
  std::string Problem;
  bool Bad = false;

  void Report(int column, const std::string& why);
  std::string Range(const CsvColumn& c, std::string_view cell) const;
  void Cell(int column, std::string_view cell, StudentRec& rec);
  // False when the row is bad.
  bool Check(std::size_t line, const std::vector<std::string_view>& cells, std::size_t count,
             StudentRec& rec);
};
