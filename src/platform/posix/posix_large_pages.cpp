#include <sys/mman.h>

#include <cstdint>

#include "os/large_pages.h"

namespace {

// The size of a large page on x86-64 and on most 64-bit ARM systems.
constexpr std::size_t LargePage = std::size_t{2} << 20;

// Whole large pages: a block's last page is one too, not a tail of small ones.
std::size_t Rounded(std::size_t bytes) { return (bytes + LargePage - 1) / LargePage * LargePage; }

}  // namespace

void* MapLargeBlock(std::size_t bytes) {
  if (bytes == 0 || bytes > SIZE_MAX / 2) return nullptr;
  const std::size_t size = Rounded(bytes);
  // Mapped one large page longer, so that a start on a large page's boundary
  // lies inside; the rest on either side is given back.
  void* raw = ::mmap(nullptr, size + LargePage, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t at = (start + LargePage - 1) & ~std::uintptr_t{LargePage - 1};
  if (at > start) ::munmap(raw, at - start);
  const std::uintptr_t end = start + size + LargePage;
  if (end > at + size) ::munmap(reinterpret_cast<void*>(at + size), end - (at + size));
  // Only a wish: a system without large pages maps small ones.
  ::madvise(reinterpret_cast<void*>(at), size, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(at);
}

void UnmapLargeBlock(void* block, std::size_t bytes) {
  if (block != nullptr) ::munmap(block, Rounded(bytes));
}
