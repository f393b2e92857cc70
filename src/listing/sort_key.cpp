/*
 * Reads a sort field from a record as a number or as a text view; IsTextKey tells which reader
 * fits the key.
 */
#include "listing/sort_key.h"

namespace {

template <std::size_t N>
std::string_view View(const FieldText<N>& f) {
  // With N = 20, a length byte of 25 gives a view of 20 characters, so it ends inside Chars.
  return {reinterpret_cast<const char*>(f.Chars), f.Len > N ? N : f.Len};
}

}  // namespace

bool IsTextKey(SortKey key) {
  return key == SortKey::SecName || key == SortKey::Address || key == SortKey::Group;
}

std::uint16_t KeyNumber(const StudentRec& rec, SortKey key) {
  switch (key) {
    case SortKey::Number:
      return rec.Number;
    case SortKey::Birth:
      return rec.Birth;
    case SortKey::Speciality:
      return rec.Speciality;
    default:
      return rec.Enter;
  }
}

std::string_view KeyText(const StudentRec& rec, SortKey key) {
  switch (key) {
    case SortKey::SecName:
      return View(rec.SecName);
    case SortKey::Address:
      return View(rec.Address);
    default:
      return View(rec.Group);
  }
}
