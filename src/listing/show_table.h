#pragma once

// Lists RecordArray as a table, 20 array positions to a page, skipping the
// records whose Deleted byte is set.
void ShowTable();
