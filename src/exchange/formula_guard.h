#pragma once
#include <string_view>

// A spreadsheet takes a cell that starts with =, +, -, @, a tab, CR or LF
// (or the full-width =, +, -, @) as a formula. Export writes such a text cell
// behind one apostrophe, and a cell that starts with an apostrophe too, so
// that import can take exactly that apostrophe away again. cell is as
// written: UTF-8, or code page 866 (which has no full-width forms).

// Whether the cell as written gets the apostrophe.
bool StartsLikeFormula(std::string_view cell, bool cp866);

// The cell without the apostrophe that export put before it, when it has one.
std::string_view WithoutFormulaGuard(std::string_view cell, bool cp866);

inline constexpr char FormulaGuard = '\'';
