#include "register/record_block.h"

#include <new>

namespace {

constexpr std::align_val_t PageAlignment{4096};
std::size_t limit = NoBlockLimit;

}  // namespace

void* AllocateBlock(std::size_t bytes) {
  if (bytes > limit) return nullptr;
  return ::operator new(bytes, PageAlignment, std::nothrow);
}

void FreeBlock(void* block) {
  if (block != nullptr) ::operator delete(block, PageAlignment);
}

void LimitBlocks(std::size_t bytes) {
  limit = bytes;
}
