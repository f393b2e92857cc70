#pragma once
#include <cstdint>

// Lists RecordArray as a table, 20 positions to a page, skipping the records
// whose Deleted byte is set. Position k shows RecordArray[order[k]], or
// RecordArray[k] without an order.
void ShowTable(const std::uint32_t* order = nullptr);
