#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// UTF-16 bytes, little- or big-endian, as UTF-8. False, with badAt the
// offset of the first unit that is no character (an unpaired surrogate, or
// a last byte without its pair), when the text is no UTF-16.
bool Utf16ToUtf8(std::string_view bytes, bool bigEndian, std::string& utf8, std::size_t& badAt);
