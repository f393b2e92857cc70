#pragma once
#include <string>

// A text of the system: 0 to 255 characters of code page 866, one byte each.
// It is never converted inside the program; only the terminal and the file
// names seen by the operating system meet another encoding.
using Text = std::string;

inline constexpr std::size_t MaxTextLength = 255;
