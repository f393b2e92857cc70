#pragma once
#include <cstddef>

// Large blocks that report a shortage of memory instead of throwing: the
// listing's copy of the register, the lookup's read block and the sort's
// working arrays. They start on a page boundary, since a read into a
// destination off a cache-line boundary is several times slower, and they
// are not cleared. Blocks of megabytes come straight from the system.

// A block of at least bytes bytes, or nullptr when memory runs out.
void* AllocateBlock(std::size_t bytes);
// The same for a working array, of a sort or the like, that is given back
// before its caller's: one kept region serves these. A block of the listing's
// copy is no working array: a small register's copy would pay for the region.
void* AllocateWorkBlock(std::size_t bytes);
// Gives back a block of either kind.
void FreeBlock(void* block);

// Writes one byte in every page of bytes at at, so that a fresh block's pages
// are mapped before a read fills them: the system maps a page faster for a
// write of the program than inside a read.
void TouchPages(void* at, std::size_t bytes);

// A block of at least bytes bytes kept for the whole run (the lookup's read
// block): only its first use maps its pages. nullptr when memory runs out;
// the next call tries again.
void* KeptBlock(std::size_t bytes);

// Gives back what is kept for reuse: the last large block given back, the
// lookup's block, and the working arrays' region when no array is cut from
// it. For the cold benchmarks, whose every round must start on fresh memory
// as the program's first command does.
void GiveBackKeptBlocks();

// The seam for tests: from now on every block larger than bytes fails as if
// memory had run out, and what is kept for reuse is given back.
// LimitBlocks(NoBlockLimit) lifts the limit.
inline constexpr std::size_t NoBlockLimit = static_cast<std::size_t>(-1);
void LimitBlocks(std::size_t bytes);

// A working array of count T (trivial types only), owned; Data() is nullptr when the
// block could not be had (count 0 has no block and counts as had).
template <typename T>
class Block {
 public:
  Block() = default;
  explicit Block(std::size_t count) { Reset(count); }
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;
  ~Block() { FreeBlock(Items); }

  // Drops what it held and tries for count items; false when memory ran out.
  bool Reset(std::size_t count) {
    FreeBlock(Items);
    Items = count == 0 ? nullptr : static_cast<T*>(AllocateWorkBlock(count * sizeof(T)));
    Count = Items == nullptr ? 0 : count;
    return count == 0 || Items != nullptr;
  }
  T* Data() const { return Items; }
  std::size_t Size() const { return Count; }
  T& operator[](std::size_t i) const { return Items[i]; }

 private:
  T* Items = nullptr;
  std::size_t Count = 0;
};
