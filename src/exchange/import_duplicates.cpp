#include "exchange/import_duplicates.h"

#include <string>
#include <unordered_map>

#include "exchange/text_fold.h"

namespace {

std::string Key(const StudentRec& rec) {
  std::string key = FoldText(FieldValue(rec.SecName));
  key += '\n';
  key += FoldText(FieldValue(rec.Name));
  key += '\n';
  key += FoldText(FieldValue(rec.Patronymic));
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
