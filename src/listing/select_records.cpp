#include "listing/select_records.h"

#include <cstddef>
#include <cstdint>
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

// 16 bytes compared and changed at once: the selection upper-cases and
// searches the key of every record, and a field is at most 25 bytes long.
using Bytes = char __attribute__((vector_size(16)));

Bytes LoadBytes(const unsigned char* at) {
  Bytes v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

// The bytes of v that are all ones, as bits.
std::uint32_t BitsOf(Bytes v) {
#if defined(__SSE2__)
  return static_cast<std::uint32_t>(__builtin_ia32_pmovmskb128(v));
#else
  std::uint32_t bits = 0;
  for (int i = 0; i < 16; ++i) bits |= (v[i] != 0 ? 1u : 0u) << i;
  return bits;
#endif
}

// UpperChar of each byte.
Bytes Upper(Bytes b) {
  using Unsigned = unsigned char __attribute__((vector_size(16)));
  Unsigned u = reinterpret_cast<Unsigned&>(b);
  u -= (((u >= 97) & (u <= 122)) | ((u >= 160) & (u <= 175))) & 32;
  u -= ((u >= 224) & (u <= 239)) & 80;
  return reinterpret_cast<Bytes&>(u);
}

// Whether the text of the field f of rec, upper-cased, holds the pattern.
// The 32 bytes read from a text key's first character lie within the record
// (past the text: other fields), so they are read as the record's bytes.
template <std::size_t N>
bool Holds(const StudentRec& rec, const FieldText<N>& f, const Text& pattern) {
  const std::size_t size = f.Len > N ? N : f.Len;
  const std::size_t length = pattern.size();
  // An empty pattern occurs nowhere, nor one longer than the field.
  if (length == 0 || length > size) return false;
  const auto* image = reinterpret_cast<const unsigned char*>(&rec);
  const unsigned char* chars = image + (f.Chars - image);
  const Bytes low = Upper(LoadBytes(chars));
  const Bytes high = Upper(LoadBytes(chars + 16));
  // Bit i: the pattern starts at character i.
  std::uint32_t starts = (std::uint32_t{2} << (size - length)) - 1;
  for (std::size_t k = 0; k < length; ++k) {
    const char c = pattern[k];
    starts &= (BitsOf(low == c) | BitsOf(high == c) << 16) >> k;
  }
  return starts != 0;
}
static_assert(offsetof(StudentRec, SecName) + 1 + 32 <= sizeof(StudentRec));
static_assert(offsetof(StudentRec, Address) + 1 + 32 <= sizeof(StudentRec));
static_assert(offsetof(StudentRec, Group) + 1 + 32 <= sizeof(StudentRec));
static_assert(sizeof(StudentRec::Address.Chars) < 32);

// Hides each record that fails, the key's field chosen once for all.
template <typename Failing>
void HideFailing(StudentRec* records, std::size_t count, Failing fails) {
  for (std::size_t i = 0; i < count; ++i) HideRecord(records[i], fails(records[i]));
}

template <SortKey Key>
void HideOutOfRange(StudentRec* records, std::size_t count, const Selection& s) {
  HideFailing(records, count, [&s](const StudentRec& rec) {
    const std::int32_t value = KeyNumber(rec, Key);
    // Without a branch, as for the flag.
    return (static_cast<int>(value < s.Low) | static_cast<int>(value > s.High)) != 0;
  });
}

}  // namespace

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
  const Text& pattern = selection.Pattern;
  switch (selection.Key) {
    case SortKey::SecName:
      return HideFailing(records, count,
                         [&](const StudentRec& r) { return !Holds(r, r.SecName, pattern); });
    case SortKey::Address:
      return HideFailing(records, count,
                         [&](const StudentRec& r) { return !Holds(r, r.Address, pattern); });
    case SortKey::Group:
      return HideFailing(records, count,
                         [&](const StudentRec& r) { return !Holds(r, r.Group, pattern); });
    case SortKey::Number:
      return HideOutOfRange<SortKey::Number>(records, count, selection);
    case SortKey::Birth:
      return HideOutOfRange<SortKey::Birth>(records, count, selection);
    case SortKey::Speciality:
      return HideOutOfRange<SortKey::Speciality>(records, count, selection);
    case SortKey::Enter:
      return HideOutOfRange<SortKey::Enter>(records, count, selection);
  }
}

void SelectRecords(StudentRec* records, std::int64_t last, SortKey key) {
  const Selection selection = AskSelection(key);
  if (last >= 0) HideUnselected(records, static_cast<std::size_t>(last + 1), selection);
}
