#include "support/key_order.h"

#include <algorithm>
#include <cstring>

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
