#pragma once
#include <cstdint>

#include "text/text.h"

// Line input on the console: echo, Backspace erases one character, Esc the
// whole line, other codes below 32 are not taken, Enter ends the line; at
// most 126 characters, further keys are ignored.
inline constexpr int MaxLineLength = 126;
// The line's first max characters; the rest of the line is discarded.
Text ReadField(int max);
struct NumberRead {
  std::int32_t Value;
  bool WellFormed;
};
// Skips blank lines, reads one number and discards the rest of the line; a
// malformed number gives 0.
NumberRead ReadNumber();
