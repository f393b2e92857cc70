/*
 * Applies the chosen rule to rows that repeat a student. FindDuplicates compares the new records
 * with the register's and with each other; the repeats are then listed, and either the import is
 * refused or those rows are removed from records in place.
 */
#include "exchange/import_duplicate_rule.h"

#include <string>

#include "exchange/import_duplicates.h"
#include "exchange/register_records.h"
#include "text/cp866.h"

namespace {

// Empty name parts are left out together with their space, so a missing patronymic leaves no gap.
std::string RowText(const StudentRec& rec, std::size_t line) {
  std::string who;
  for (const Text& part :
       {FieldValue(rec.SecName), FieldValue(rec.Name), FieldValue(rec.Patronymic)})
    if (!part.empty()) {
      if (!who.empty()) who += ' ';
      who += Cp866ToUtf8(part);
    }
  return "строка " + std::to_string(line) + ": " + who + ", " + std::to_string(rec.Birth) +
         " г. р.";
}

}  // namespace

bool HandleDuplicates(const ImportOptions& options, bool registerExists,
                      std::vector<StudentRec>& records, const std::vector<std::size_t>& lines,
                      CommandIo& io) {
  // Allow returns before the register is read at all.
  if (options.Duplicates == DuplicateRule::Allow) return true;
  std::vector<StudentRec> live;
  // With no register yet, live stays empty and only repeats within the file can be found.
  if (registerExists && !ReadRegisterRecords(options.RegisterPath, live, io)) {
    // The stop, the busy register or the failed read is said; and that nothing was added.
    if (!io.Errors.empty()) io.Errors.back() += "; в базу ничего не добавлено";
    return false;
  }
  std::vector<DuplicateRow> found = FindDuplicates(records, live);
  if (found.empty()) return true;
  const bool skip = options.Duplicates == DuplicateRule::Skip;
  for (const DuplicateRow& d : found) {
    std::string line = skip ? "пропущена " : "";
    line += RowText(records[d.Row], lines[d.Row]);
    line += d.InRegister ? " — уже в базе, запись " + std::to_string(d.Number)
                         : " — как в строке " + std::to_string(lines[d.EarlierRow]);
    // Skipped rows are part of a normal result and go to Out; under Refuse the same list is an
    // error.
    if (skip)
      io.Out += line + "\n";
    else
      io.Errors.push_back(line);
  }
  if (!skip) {
    io.Errors.push_back("повторов: " + std::to_string(found.size()) +
                        "; в базу ничего не добавлено (--skip-duplicates добавит остальные "
                        "строки, --allow-duplicates — все)");
    return false;
  }
  // Rows are marked first and removed afterwards, because the indexes in found refer to the full
  // list.
  std::vector<bool> drop(records.size(), false);
  for (const DuplicateRow& d : found) drop[d.Row] = true;
  std::size_t kept = 0;
  // Moves the kept records forward in their order. With row 1 of rows 0 to 2 dropped, record 2
  // moves to place 1 and the size becomes 2. kept never passes i, so no unread record is
  // overwritten.
  for (std::size_t i = 0; i < records.size(); ++i)
    if (!drop[i]) records[kept++] = records[i];
  records.resize(kept);
  return true;
}
