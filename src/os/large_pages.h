#pragma once
#include <cstddef>

// Blocks of memory straight from the system, for the few blocks of
// megabytes (the listing's copy of a large register, the sort's texts).
// A fresh block costs the mapping of each of its pages on first use, which
// for megabytes costs more than reading the register itself; where the
// system offers them, these blocks are mapped in pages of 2 MB instead of
// 4 KB. They start on a page boundary and are not cleared.

// Blocks smaller than this come from the ordinary allocator.
inline constexpr std::size_t LargeBlockBytes = std::size_t{2} << 20;

// A block of at least bytes bytes, or nullptr when the system gives none.
void* MapLargeBlock(std::size_t bytes);
// Gives back a block of MapLargeBlock(bytes), with the same bytes.
void UnmapLargeBlock(void* block, std::size_t bytes);
