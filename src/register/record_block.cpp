#include "register/record_block.h"

#include <new>

namespace {

constexpr std::align_val_t PageAlignment{4096};
std::size_t limit = NoBlockLimit;

struct Kept {
  void* At = nullptr;
  std::size_t Bytes = 0;
  ~Kept() { FreeBlock(At); }
} kept;

}  // namespace

void* AllocateBlock(std::size_t bytes) {
  if (bytes > limit) return nullptr;
  return ::operator new(bytes, PageAlignment, std::nothrow);
}

void FreeBlock(void* block) {
  if (block != nullptr) ::operator delete(block, PageAlignment);
}

void TouchPages(void* at, std::size_t bytes) {
  // The smallest page of the systems the program runs on.
  constexpr std::size_t Page = 4096;
  volatile unsigned char* bytesAt = static_cast<unsigned char*>(at);
  for (std::size_t i = 0; i < bytes; i += Page) bytesAt[i] = 0;
}

void* KeptBlock(std::size_t bytes) {
  if (kept.Bytes < bytes) {
    FreeBlock(kept.At);
    kept.At = AllocateBlock(bytes);
    kept.Bytes = kept.At != nullptr ? bytes : 0;
  }
  return kept.At;
}

void LimitBlocks(std::size_t bytes) {
  limit = bytes;
  FreeBlock(kept.At);
  kept.At = nullptr;
  kept.Bytes = 0;
}
