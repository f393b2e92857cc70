/*
 * Decides which text cells need a guarding apostrophe and takes it off again. Both directions rest
 * on StartsLikeFormula, so a new sign there changes both at once.
 */
#include "exchange/formula_guard.h"

bool StartsLikeFormula(std::string_view cell, bool cp866) {
  if (cell.empty()) return false;
  switch (cell[0]) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
    case '\n':
    case FormulaGuard:
      return true;
    default:
      break;
  }
  // In code page 866 the bytes below are separate ordinary characters.
  if (cp866) return false;
  // U+FF1D, U+FF0B, U+FF0D and U+FF20 in UTF-8.
  for (std::string_view wide : {"\xEF\xBC\x9D", "\xEF\xBC\x8B", "\xEF\xBC\x8D", "\xEF\xBC\xA0"}) {
    if (cell.substr(0, wide.size()) == wide) return true;
  }
  return false;
}

std::string_view WithoutFormulaGuard(std::string_view cell, bool cp866) {
  // '=1 becomes =1, but 'abc stays, since abc alone needs no guard.
  if (!cell.empty() && cell[0] == FormulaGuard && StartsLikeFormula(cell.substr(1), cp866))
    cell.remove_prefix(1);
  return cell;
}
