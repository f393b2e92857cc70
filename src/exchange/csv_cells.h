#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The cells of a table file as the values of a record's fields.

// A text cell as code page 866 bytes in the characters of a field, which are
// all zeros, and its length; problem says why it cannot be one.
bool CellText(std::string_view cell, bool cp866, std::uint8_t* chars, std::size_t capacity,
              std::uint8_t& length, std::string& problem);

// A whole number 0 to limit, blanks around it allowed; an empty cell is empty.
bool CellNumber(std::string_view cell, unsigned limit, bool& empty, unsigned& value);

// A cell as a message shows it: UTF-8, not too long, in «».
std::string Shown(std::string_view cell, bool cp866);

bool ValidUtf8(std::string_view s);

// Without the blanks and tabs around it.
std::string_view Trimmed(std::string_view s);
