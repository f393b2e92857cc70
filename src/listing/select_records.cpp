#include "listing/select_records.h"

#include <cstring>
#include <string_view>

#include "console/console.h"
#include "text/cp866.h"
#include "text/text_utils.h"

namespace {

const Text& PatternPrompt(SortKey key) {
  static const Text secName = Utf8ToCp866("Фамилия (SecName): ");
  static const Text address = Utf8ToCp866("Адрес (Address): ");
  static const Text group = Utf8ToCp866("Группа (Group): ");
  return key == SortKey::SecName ? secName : key == SortKey::Address ? address : group;
}

std::int32_t AskBound(const Text& prompt) {
  Write(prompt);
  return ReadNumber().Value;  // malformed gives 0
}

// UpperChar of every byte, looked up: the selection upper-cases the key of
// every record.
struct UpperTable {
  unsigned char Of[256];
  UpperTable() {
    for (int b = 0; b < 256; ++b) Of[b] = static_cast<unsigned char>(UpperChar(static_cast<char>(b)));
  }
};
const UpperTable upperOf;

bool Fails(const StudentRec& rec, const Selection& s) {
  if (IsTextKey(s.Key)) {
    // An empty pattern occurs nowhere, nor one longer than the field.
    const std::string_view field = KeyText(rec, s.Key);
    const std::size_t length = s.Pattern.size();
    if (length == 0 || length > field.size()) return true;
    char upper[sizeof(StudentRec::Address.Chars)];  // the longest text key
    static_assert(sizeof upper >= sizeof(StudentRec::SecName.Chars) &&
                  sizeof upper >= sizeof(StudentRec::Group.Chars));
    for (std::size_t i = 0; i < field.size(); ++i)
      upper[i] = static_cast<char>(upperOf.Of[static_cast<unsigned char>(field[i])]);
    // The fields are short: a plain search beats a library call for each.
    const char first = s.Pattern[0];
    for (std::size_t i = 0; i + length <= field.size(); ++i)
      if (upper[i] == first && std::memcmp(upper + i, s.Pattern.data(), length) == 0) return false;
    return true;
  }
  const std::int32_t value = KeyNumber(rec, s.Key);
  return value < s.Low || value > s.High;
}

}  // namespace

void HideRecord(StudentRec& rec, bool fails) {
  if (fails || rec.Deleted != 0) rec.Deleted = 1;
}

Selection AskSelection(SortKey key) {
  static const Text lowest = Utf8ToCp866("Наименьшее значение: ");
  static const Text highest = Utf8ToCp866("Наибольшее значение: ");
  Selection s;
  s.Key = key;
  if (IsTextKey(key)) {
    Write(PatternPrompt(key));
    s.Pattern = UpperText(ReadField(static_cast<int>(MaxTextLength)));
  } else {
    s.Low = AskBound(lowest);
    s.High = AskBound(highest);
  }
  return s;
}

void HideUnselected(StudentRec* records, std::size_t count, const Selection& selection) {
  for (std::size_t i = 0; i < count; ++i) HideRecord(records[i], Fails(records[i], selection));
}

void SelectRecords(StudentRec* records, std::int64_t last, SortKey key) {
  const Selection selection = AskSelection(key);
  if (last >= 0) HideUnselected(records, static_cast<std::size_t>(last + 1), selection);
}
