#pragma once
#include <cstdint>

#include "console/prompts.h"
#include "register/record_block.h"

// The keys 1 to 7 that choose the sort field.
extern const KeySet SortKeys;

// Takes a field and a direction, puts the order of RecordArray sorted into
// order (left empty when short of memory: the array's own order stands),
// then offers the selection over the listing in that order.
void SortDialog(Block<std::uint32_t>& order);
