#pragma once
#include <string>
#include <string_view>

#include "text/text.h"

// Russian alphabetical order of code page 866 texts, from a table of our own
// so that it does not hang on the locales of a machine: without case, е and
// ё as one letter (ё after е where two texts differ only there); the empty
// text first, then blanks and punctuation, digits, Cyrillic letters, Latin
// letters.

// Appends the text's sort key: keys compare as byte strings in that order,
// and a key ends itself, so keys of several fields can follow one another.
void AppendOrderKey(std::string& key, std::string_view s);
// The key of the letters alone, where ё and е count the same to the end.
void AppendLetterKey(std::string& key, std::string_view s);
