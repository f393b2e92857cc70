#include "exchange/import_duplicates.h"

#include <string>
#include <unordered_map>

#include "exchange/text_fold.h"

namespace {

// Built in one string: every row of a large table gets one.
std::string Key(const StudentRec& rec) {
  std::string key;
  key.reserve(sizeof rec.SecName + sizeof rec.Name + sizeof rec.Patronymic + 8);
  AppendFolded(key, FieldValue(rec.SecName));
  key += '\n';
  AppendFolded(key, FieldValue(rec.Name));
  key += '\n';
  AppendFolded(key, FieldValue(rec.Patronymic));
  key += '\n';
  key += std::to_string(rec.Birth);
  return key;
}

struct Seen {
  bool InRegister;
  std::uint16_t Number;
  std::size_t Row;
};

}  // namespace

std::vector<DuplicateRow> FindDuplicates(const std::vector<StudentRec>& rows,
                                         const std::vector<StudentRec>& registerRecords) {
  std::unordered_map<std::string, Seen> seen;
  seen.reserve(registerRecords.size() + rows.size());
  for (const StudentRec& rec : registerRecords)
    if (rec.Deleted == 0) seen.try_emplace(Key(rec), Seen{true, rec.Number, 0});
  std::vector<DuplicateRow> duplicates;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    auto [it, added] = seen.try_emplace(Key(rows[i]), Seen{false, 0, i});
    if (!added) duplicates.push_back({i, it->second.InRegister, it->second.Number, it->second.Row});
  }
  return duplicates;
}
