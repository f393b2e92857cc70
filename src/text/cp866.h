#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "text/text.h"

// Code page 866 and Unicode. For the screen every byte has a visible glyph,
// the control bytes 0 to 31 and 127 included, so that no byte of a register
// ever reaches a terminal as a control code.
char32_t Cp866Glyph(std::uint8_t byte);
// The code page 866 byte of a typed character; false if it has none.
// Only printable characters (32 and up) are mapped.
bool Cp866FromUnicode(char32_t ch, std::uint8_t& byte);

void AppendUtf8(std::string& out, char32_t ch);
// Screen text in UTF-8, each byte as its glyph, through a table made once:
// commands write many texts so.
std::string Cp866ToUtf8(const Text& s);
void AppendGlyphs(std::string& out, std::string_view cp866);
// A file name for the operating system: ASCII bytes as they are, the upper
// half as its letters and signs.
std::string Cp866NameToUtf8(const Text& name);
// The byte that a character of a file stands for: the byte whose screen glyph
// it is (so the glyphs of bytes 0 to 31 and 127 come back as those bytes), or
// a control character 0 to 31 or 127 itself. False when no byte has it.
bool Cp866FromGlyph(char32_t ch, std::uint8_t& byte);
// UTF-8 to code page 866; characters it lacks and malformed sequences (read
// strictly, see utf8.h) are dropped.
Text Utf8ToCp866(const std::string& s);
