#pragma once
#include "console/prompts.h"

// The keys 1 to 7 that choose the sort field.
extern const KeySet SortKeys;

// Takes a field and a direction, sorts RecordArray, then offers the selection.
void SortDialog();
