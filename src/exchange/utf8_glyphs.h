#pragma once
#include <string>
#include <string_view>

// Code page 866 text as its screen glyphs in UTF-8, through a table made
// once: the fast form of Cp866ToUtf8 for commands that write many texts.
void AppendGlyphs(std::string& out, std::string_view cp866);
