#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "listing/sort_key.h"

// The order of the listing's keys written plainly, one comparison at a time:
// the reference that the sort's packed keys and ranks must agree with.

// Texts by their unsigned bytes, a text before any longer one it begins with.
bool TextLess(std::string_view a, std::string_view b);
// Whether the key of a is less than the key of b.
bool KeyLess(const StudentRec& a, const StudentRec& b, SortKey key);

// The exchange passes run on the ranks of the keys (each below 256, for at
// most 2^24 records): where each index ends. Each entry is its rank over its
// index, and the entry that a pass carries on is held aside, so that the
// passes over more than 65,535 records take seconds, not minutes. Empty when
// a rank or the count is out of that range.
std::vector<std::uint32_t> ExchangePassesOnRanks(const std::vector<std::uint32_t>& ranks,
                                                 bool ascending);
