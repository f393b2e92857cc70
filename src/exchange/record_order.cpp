/*
 * Sorts positions of records by a list of fields and reads such a list from text. OrderRecords
 * joins the chosen fields of each record into one byte key, in the order given, so that one
 * comparison of bytes settles all the fields. AppendField picks how a field is written into the
 * key: numbers as two bytes, texts through the Russian order. ParseSortFields and SortFieldNames
 * go by the same table, so what is listed is what is accepted.
 */
#include "exchange/record_order.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "exchange/russian_order.h"

namespace {

struct FieldName {
  const char* Name;
  SortField Field;
};

constexpr FieldName names[] = {
    {"number", SortField::Number},
    {"surname", SortField::SecName},
    {"name", SortField::Name},
    {"patronymic", SortField::Patronymic},
    {"birth", SortField::Birth},
    {"address", SortField::Address},
    {"speciality", SortField::Speciality},
    {"group", SortField::Group},
    {"entered", SortField::Enter},
};

// The high byte goes first so that byte order is number order: 255 is 00 FF and 256 is 01 00. The
// fixed width keeps the next field's bytes from mixing with the number.
void AppendNumber(std::string& key, std::uint16_t n) {
  key += static_cast<char>(n >> 8);
  key += static_cast<char>(n & 0xFF);
}

// A field's text in place, without a copy.
template <std::size_t N>
std::string_view View(const FieldText<N>& f) {
  // A damaged record may hold a length above N, so it is cut to N to stay inside the field.
  return std::string_view(reinterpret_cast<const char*>(f.Chars), f.Len > N ? N : f.Len);
}

void AppendField(std::string& key, const StudentRec& rec, SortField field) {
  switch (field) {
    case SortField::Number:
      return AppendNumber(key, rec.Number);
    case SortField::SecName:
      return AppendOrderKey(key, View(rec.SecName));
    case SortField::Name:
      return AppendOrderKey(key, View(rec.Name));
    case SortField::Patronymic:
      return AppendOrderKey(key, View(rec.Patronymic));
    case SortField::Birth:
      return AppendNumber(key, rec.Birth);
    case SortField::Address:
      return AppendOrderKey(key, View(rec.Address));
    case SortField::Speciality:
      return AppendNumber(key, rec.Speciality);
    case SortField::Group:
      return AppendOrderKey(key, View(rec.Group));
    case SortField::Enter:
      return AppendNumber(key, rec.Enter);
    case SortField::GroupLetters:
      return AppendLetterKey(key, View(rec.Group));
  }
}

}  // namespace

bool ParseSortFields(const std::string& list, std::vector<SortField>& fields, std::string& bad) {
  fields.clear();
  std::size_t start = 0;
  for (;;) {
    // find gives npos after the last comma, and min turns that into the end of the list. An empty
    // word is looked up like any other, so "group," fails with bad empty.
    std::size_t end = std::min(list.find(',', start), list.size());
    std::string word = list.substr(start, end - start);
    const FieldName* found = std::find_if(std::begin(names), std::end(names),
                                          [&](const FieldName& n) { return word == n.Name; });
    if (found == std::end(names)) {
      bad = word;
      return false;
    }
    fields.push_back(found->Field);
    if (end == list.size()) return true;
    start = end + 1;
  }
}

std::string SortFieldNames() {
  std::string all;
  for (const FieldName& n : names) {
    if (!all.empty()) all += ',';
    all += n.Name;
  }
  return all;
}

std::vector<SortField> DefaultOrder() {
  return {SortField::Group, SortField::SecName, SortField::Name, SortField::Patronymic};
}

void OrderRecords(const std::vector<StudentRec>& records, std::vector<std::size_t>& picks,
                  const std::vector<SortField>& fields) {
  if (fields.empty()) return;
  // A key per record, built once into one buffer: the sort compares bytes only.
  std::string keys;
  keys.reserve(picks.size() * 16 * fields.size());
  // One place more than the picks, so that key i runs from start[i] to start[i + 1] for the last
  // one too.
  std::vector<std::size_t> start(picks.size() + 1);
  std::vector<std::size_t> order(picks.size());
  for (std::size_t i = 0; i < picks.size(); ++i) {
    start[i] = keys.size();
    for (SortField f : fields) AppendField(keys, records[picks[i]], f);
    order[i] = i;
  }
  start[picks.size()] = keys.size();
  auto key = [&](std::size_t i) {
    // Views are taken only once keys is complete, since appending may move its buffer.
    return std::string_view(keys.data() + start[i], start[i + 1] - start[i]);
  };
  // Sorts indexes rather than picks, because start goes by a record's place before the sort. Equal
  // keys keep that order.
  std::stable_sort(order.begin(), order.end(),
                   [&key](std::size_t a, std::size_t b) { return key(a) < key(b); });
  std::vector<std::size_t> sorted(picks.size());
  for (std::size_t i = 0; i < order.size(); ++i) sorted[i] = picks[order[i]];
  picks = std::move(sorted);
}
