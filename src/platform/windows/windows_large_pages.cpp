#include <windows.h>

#include "os/large_pages.h"

// Large pages on Windows need a privilege that an office's account lacks;
// the block is still the system's own, on a page boundary.
void* MapLargeBlock(std::size_t bytes) {
  if (bytes == 0) return nullptr;
  return ::VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void UnmapLargeBlock(void* block, std::size_t) {
  if (block != nullptr) ::VirtualFree(block, 0, MEM_RELEASE);
}
