#include "exchange/import_duplicates.h"

#include <string>
#include <string_view>
#include <unordered_map>

#include "exchange/text_fold.h"

namespace {

// A field behind its folded length, so that a text holding byte 10 or any
// other byte cannot run into the next field.
void AppendField(std::string& key, std::string_view field) {
  const std::size_t at = key.size();
  key += '\0';
  AppendFolded(key, field);
  key[at] = static_cast<char>(key.size() - at - 1);
}

// Built in one string: every row of a large table gets one.
std::string Key(const StudentRec& rec) {
  std::string key;
  key.reserve(sizeof rec.SecName + sizeof rec.Name + sizeof rec.Patronymic + 8);
  AppendField(key, FieldValue(rec.SecName));
  AppendField(key, FieldValue(rec.Name));
  AppendField(key, FieldValue(rec.Patronymic));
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
