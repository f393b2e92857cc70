#include "register/record_block.h"

#include <iterator>
#include <new>

#include "os/large_pages.h"

namespace {

constexpr std::align_val_t PageAlignment{4096};
std::size_t limit = NoBlockLimit;

struct Kept {
  void* At = nullptr;
  std::size_t Bytes = 0;
  ~Kept() { FreeBlock(At); }
} kept;

// The blocks of the system's own that are held now: the listing's copy and
// a sort's few arrays. One more block comes from the ordinary allocator.
struct Mapped {
  void* At = nullptr;
  std::size_t Bytes = 0;
};
Mapped mapped[8];
// The last of them given back, kept for the next: a second listing of the
// run then finds its pages mapped.
Mapped spare;

// The sort's working arrays, from 128 KB to 2 MB each, are cut from one
// region of large pages kept for the run: each of them fresh from the
// allocator would cost the mapping of each of its small pages, about as
// long as the sort itself. They are taken and given back as on a stack (a
// function's blocks go before its callers'); a block given back out of turn
// is reclaimed when those above it are.
constexpr std::size_t ScratchFrom = std::size_t{128} << 10;
constexpr std::size_t ScratchBytes = std::size_t{4} << 20;
struct Piece {
  std::size_t Offset = 0;
  bool Given = false;
};
struct Scratch {
  char* At = nullptr;
  bool Refused = false;  // the system gave no region: no second try
  std::size_t Top = 0;
  Piece Pieces[32];
  int Count = 0;
} scratch;

void* FromScratch(std::size_t bytes) {
  if (scratch.At == nullptr && !scratch.Refused) {
    scratch.At = static_cast<char*>(MapLargeBlock(ScratchBytes));
    scratch.Refused = scratch.At == nullptr;
  }
  const std::size_t size = (bytes + 4095) / 4096 * 4096;
  if (scratch.At == nullptr || scratch.Count == static_cast<int>(std::size(scratch.Pieces)) ||
      size > ScratchBytes - scratch.Top)
    return nullptr;
  scratch.Pieces[scratch.Count++] = {scratch.Top, false};
  void* block = scratch.At + scratch.Top;
  scratch.Top += size;
  return block;
}

bool ToScratch(void* block) {
  char* at = static_cast<char*>(block);
  if (scratch.At == nullptr || at < scratch.At || at >= scratch.At + ScratchBytes) return false;
  for (int i = scratch.Count - 1; i >= 0; --i) {
    if (scratch.At + scratch.Pieces[i].Offset == at) scratch.Pieces[i].Given = true;
  }
  while (scratch.Count > 0 && scratch.Pieces[scratch.Count - 1].Given) {
    scratch.Top = scratch.Pieces[--scratch.Count].Offset;
  }
  return true;
}

void* FromAllocator(std::size_t bytes) { return ::operator new(bytes, PageAlignment, std::nothrow); }

}  // namespace

void* AllocateBlock(std::size_t bytes) {
  if (bytes > limit) return nullptr;
  if (bytes >= LargeBlockBytes) {
    for (Mapped& m : mapped) {
      if (m.At != nullptr) continue;
      if (spare.At != nullptr && spare.Bytes >= bytes) {
        m = spare;
        spare = {};
        return m.At;
      }
      m.At = MapLargeBlock(bytes);
      if (m.At == nullptr) break;
      m.Bytes = bytes;
      return m.At;
    }
  }
  return FromAllocator(bytes);
}

void* AllocateWorkBlock(std::size_t bytes) {
  if (bytes > limit) return nullptr;
  if (bytes >= ScratchFrom && bytes < LargeBlockBytes) {
    if (void* block = FromScratch(bytes)) return block;
  }
  return AllocateBlock(bytes);
}

void FreeBlock(void* block) {
  if (block == nullptr || ToScratch(block)) return;
  for (Mapped& m : mapped) {
    if (m.At != block) continue;
    UnmapLargeBlock(spare.At, spare.Bytes);
    spare = m;
    m = {};
    return;
  }
  ::operator delete(block, PageAlignment);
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

void GiveBackKeptBlocks() {
  UnmapLargeBlock(spare.At, spare.Bytes);
  spare = {};
  FreeBlock(kept.At);
  kept.At = nullptr;
  kept.Bytes = 0;
  if (scratch.Count == 0) {
    UnmapLargeBlock(scratch.At, ScratchBytes);
    scratch = {};
  }
}

void LimitBlocks(std::size_t bytes) {
  limit = bytes;
  GiveBackKeptBlocks();
}
