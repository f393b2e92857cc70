/*
 * Prints the records that a query picks as a table whose columns are as wide as their widest cell.
 * ListRecords reads the register, selects, orders the picks and hands them to RecordsTable; picks
 * are indexes into records, so the two belong together. Cells stay in code page 866 until
 * AppendRow writes them, which keeps byte counts equal to character counts.
 */
#include "exchange/list_records.h"

#include <array>

#include "exchange/register_records.h"
#include "register/name_with_initials.h"
#include "text/cp866.h"

namespace {

constexpr int Columns = 5;
constexpr std::array<bool, Columns> rightAligned = {true, false, false, false, false};

std::array<Text, Columns> Cells(const StudentRec& rec) {
  return {std::to_string(rec.Number), NameWithInitials(rec), FieldValue(rec.Group),
          std::to_string(rec.Speciality), std::to_string(rec.Enter)};
}

// A row in UTF-8; cells are code page 866, a character a byte, so widths
// count characters.
void AppendRow(std::string& out, const std::array<Text, Columns>& cells,
               const std::array<std::size_t, Columns>& widths) {
  std::size_t blanks = 0;  // owed before the next cell, none at the row's end
  for (int c = 0; c < Columns; ++c) {
    // The subtraction is unsigned, so a width must not be less than its cell; RecordsTable sees to
    // this by taking the maximum over the header and the rows before it writes one.
    std::size_t pad = widths[c] - cells[c].size();
    if (rightAligned[c]) blanks += pad;
    out.append(blanks, ' ');
    AppendGlyphs(out, cells[c]);
    // With width 3, a right-aligned "7" gets 2 blanks before it and owes 2 for the gap; a
    // left-aligned cell that is 2 short owes 4.
    blanks = (rightAligned[c] ? 0 : pad) + 2;
  }
  out += '\n';
}

}  // namespace

std::string RecordsTable(const std::vector<StudentRec>& records,
                         const std::vector<std::size_t>& picks) {
  std::string out;
  if (!picks.empty()) {
    std::array<Text, Columns> header = {"N", Utf8ToCp866("ФИО"), Utf8ToCp866("Группа"),
                                        Utf8ToCp866("Специальность"),
                                        Utf8ToCp866("Год поступления")};
    std::array<std::size_t, Columns> widths{};
    for (int c = 0; c < Columns; ++c) widths[c] = header[c].size();
    std::vector<std::array<Text, Columns>> rows;
    rows.reserve(picks.size());
    for (std::size_t i : picks) {
      rows.push_back(Cells(records[i]));
      for (int c = 0; c < Columns; ++c) widths[c] = std::max(widths[c], rows.back()[c].size());
    }
    out.reserve((picks.size() + 1) * 80);
    AppendRow(out, header, widths);
    for (const auto& row : rows) AppendRow(out, row, widths);
  }
  // Added when nothing was picked too, and is then the whole text.
  out += "найдено: " + std::to_string(picks.size()) + "\n";
  return out;
}

int ListRecords(const RecordQuery& query, CommandIo& io) {
  std::vector<StudentRec> records;
  if (!ReadRegisterRecords(query.RegisterPath, records, io, true)) return ExitProblems;
  std::vector<std::size_t> picks = SelectRecords(records, query.Select);
  OrderRecords(records, picks, query.Order);
  io.Out += RecordsTable(records, picks);
  return picks.empty() ? ExitProblems : ExitOk;
}
