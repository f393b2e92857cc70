#pragma once
#include <cstdint>

// greater[i] gets how many of the records 0 .. i - 1 have a rank above
// ranks[i] (ranks below distinct). greater may be ranks itself: each rank is
// read before its count is written. False when memory for the work ran out.
bool CountGreaterBefore(const std::uint32_t* ranks, std::uint32_t n, std::uint32_t distinct,
                        std::uint32_t* greater);

// The same with the counting tree that any number of records fits; the first
// form takes it only where its 16-bit counters could overflow. For the tests.
bool CountGreaterBeforeByTree(const std::uint32_t* ranks, std::uint32_t n, std::uint32_t distinct,
                              std::uint32_t* greater);
