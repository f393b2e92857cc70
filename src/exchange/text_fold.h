#pragma once
#include <cstdint>
#include <string_view>

#include "text/text.h"

// The one fold that the companion commands compare texts under: Latin and
// Cyrillic letters without case, and ё taken as е. Texts are code page 866.
std::uint8_t FoldChar(std::uint8_t c);
Text FoldText(const Text& s);
// s folded onto the end of out.
void AppendFolded(Text& out, std::string_view s);
bool FoldedEqual(const Text& a, const Text& b);
bool FoldedStartsWith(const Text& s, const Text& prefix);
