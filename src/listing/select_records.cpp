#include "listing/select_records.h"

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

}  // namespace

void HideRecord(StudentRec& rec, bool fails) {
  if (fails || rec.Deleted != 0) rec.Deleted = 1;
}

void SelectRecords(StudentRec* records, std::int64_t last, SortKey key) {
  static const Text lowest = Utf8ToCp866("Наименьшее значение: ");
  static const Text highest = Utf8ToCp866("Наибольшее значение: ");
  if (IsTextKey(key)) {
    Write(PatternPrompt(key));
    const Text pattern = UpperText(ReadField(static_cast<int>(MaxTextLength)));
    for (std::int64_t i = 0; i <= last; ++i) {
      const Text field = UpperText(Text(KeyText(records[i], key)));
      // An empty pattern occurs nowhere.
      HideRecord(records[i], pattern.empty() || field.find(pattern) == Text::npos);
    }
    return;
  }
  const std::int32_t low = AskBound(lowest);
  const std::int32_t high = AskBound(highest);
  for (std::int64_t i = 0; i <= last; ++i) {
    const std::int32_t value = KeyNumber(records[i], key);
    HideRecord(records[i], value < low || value > high);
  }
}
