#include "listing/sort_key.h"

#include <algorithm>
#include <cstring>

namespace {

template <std::size_t N>
std::string_view View(const FieldText<N>& f) {
  return {reinterpret_cast<const char*>(f.Chars), f.Len > N ? N : f.Len};
}

}  // namespace

bool IsTextKey(SortKey key) { return key == 1 || key == 3 || key == 5; }

std::uint16_t KeyNumber(const StudentRec& rec, SortKey key) {
  switch (key) {
    case 0: return rec.Number;
    case 2: return rec.Birth;
    case 4: return rec.Speciality;
    default: return rec.Enter;
  }
}

std::string_view KeyText(const StudentRec& rec, SortKey key) {
  switch (key) {
    case 1: return View(rec.SecName);
    case 3: return View(rec.Address);
    default: return View(rec.Group);
  }
}

bool TextLess(std::string_view a, std::string_view b) {
  std::size_t common = std::min(a.size(), b.size());
  // memcmp compares the bytes as unsigned codes.
  int c = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common);
  return c != 0 ? c < 0 : a.size() < b.size();
}

bool KeyLess(const StudentRec& a, const StudentRec& b, SortKey key) {
  if (IsTextKey(key)) return TextLess(KeyText(a, key), KeyText(b, key));
  return KeyNumber(a, key) < KeyNumber(b, key);
}
