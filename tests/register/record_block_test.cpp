#include "register/record_block.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

bool OnPage(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % 4096 == 0; }

// Small, middling and large blocks, working arrays or not, are page-aligned,
// writable to the last byte and independent of each other.
TEST(RecordBlock, BlocksOfEverySizeAreAlignedAndSeparate) {
  const std::size_t sizes[] = {100,           64 << 10,      (256 << 10) + 1, (256 << 10) + 1,
                               (2 << 20) - 1, (2 << 20) - 1, 2 << 20,         (7 << 20) + 3};
  void* blocks[std::size(sizes)];
  for (std::size_t i = 0; i < std::size(sizes); ++i) {
    blocks[i] = i % 2 == 0 ? AllocateWorkBlock(sizes[i]) : AllocateBlock(sizes[i]);
    ASSERT_NE(blocks[i], nullptr) << sizes[i];
    EXPECT_TRUE(OnPage(blocks[i])) << sizes[i];
    std::memset(blocks[i], static_cast<int>(i + 1), sizes[i]);
  }
  for (std::size_t i = 0; i < std::size(sizes); ++i) {
    auto* bytes = static_cast<unsigned char*>(blocks[i]);
    EXPECT_EQ(bytes[0], i + 1);
    EXPECT_EQ(bytes[sizes[i] - 1], i + 1);
  }
  // Given back in the order of taking, not the reverse.
  for (void* block : blocks) FreeBlock(block);
}

// The sort's arrays are given back mostly in reverse; one given back out of
// turn is reused once those above it are given back too.
TEST(RecordBlock, MiddlingBlocksGivenBackOutOfTurnAreReused) {
  constexpr std::size_t Size = 256 << 10;
  void* a = AllocateWorkBlock(Size);
  void* b = AllocateWorkBlock(Size);
  void* c = AllocateWorkBlock(Size);
  ASSERT_TRUE(a && b && c);
  FreeBlock(b);
  void* d = AllocateWorkBlock(Size);
  ASSERT_NE(d, nullptr);
  EXPECT_NE(d, b);  // b lies under c, which is still held
  std::memset(d, 1, Size);
  std::memset(c, 2, Size);
  EXPECT_EQ(static_cast<unsigned char*>(c)[Size - 1], 2);
  FreeBlock(d);
  FreeBlock(c);
  void* e = AllocateWorkBlock(Size);
  EXPECT_EQ(e, b);  // with c gone, b's place is free again
  FreeBlock(e);
  FreeBlock(a);
}

// Far more middling blocks than one region holds still all come: the rest
// from the ordinary allocator.
TEST(RecordBlock, MiddlingBlocksBeyondTheRegionComeFromTheAllocator) {
  void* blocks[40];
  for (void*& block : blocks) {
    block = AllocateWorkBlock(512 << 10);
    ASSERT_NE(block, nullptr);
    std::memset(block, 3, 512 << 10);
  }
  for (void* block : blocks) FreeBlock(block);
}

}  // namespace
