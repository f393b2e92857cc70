#pragma once
#include <cstdint>

#include "text/text.h"

// The number grammar shared by line input and StrToNum: an optional + or -,
// then decimal digits within the signed 32-bit range, or $ and hexadecimal
// digits of at most 32 significant bits taken as a signed 32-bit pattern,
// the sign applied after. The whole text must match.
bool ParseNumberText(const Text& s, std::int32_t& value);
