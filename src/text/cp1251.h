#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Windows-1251, the code page in which a Russian Windows saves "CSV" text.
// Bytes 0 to 127 are ASCII; byte 0x98 has no character.
bool Cp1251Char(std::uint8_t byte, char32_t& ch);
bool Cp1251FromUnicode(char32_t ch, std::uint8_t& byte);
// The text as UTF-8; a byte without a character becomes U+FFFD.
std::string Cp1251ToUtf8(std::string_view bytes);
// UTF-8 as Windows-1251; a character it lacks, or a malformed sequence,
// becomes "?".
std::string Utf8ToCp1251(std::string_view utf8);
