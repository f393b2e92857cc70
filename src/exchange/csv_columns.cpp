/*
 * Builds the column names once, on first use; a column without a Name takes its subject's,
 * converted to UTF-8.
 */
#include "exchange/csv_columns.h"

#include "text/cp866.h"

const std::string& ColumnName(int column) {
  static const std::string* names = [] {
    static std::string n[ColumnCount];
    for (int c = 0; c < ColumnCount; ++c) {
      const CsvColumn& col = CsvColumns[c];
      n[c] = col.Name != nullptr ? col.Name : Cp866ToUtf8(Subjects[col.Subject]);
    }
    return n;
  }();
  return names[column];
}
