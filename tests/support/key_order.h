#pragma once
#include <string_view>

#include "listing/sort_key.h"

// The order of the listing's keys written plainly, one comparison at a time:
// the reference that the sort's packed keys and ranks must agree with.

// Texts by their unsigned bytes, a text before any longer one it begins with.
bool TextLess(std::string_view a, std::string_view b);
// Whether the key of a is less than the key of b.
bool KeyLess(const StudentRec& a, const StudentRec& b, SortKey key);
