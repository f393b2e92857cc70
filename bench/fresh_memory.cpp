#include "fresh_memory.h"

#include <cstdlib>  // defines __GLIBC__ with glibc

#include "register/record_block.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void UseFreshMemory(bool fresh) {
#if defined(__GLIBC__)
  // 32 MiB is the most glibc takes on 64-bit systems.
  const int threshold = fresh ? 128 * 1024 : 32 * 1024 * 1024;
  mallopt(M_MMAP_THRESHOLD, threshold);
  mallopt(M_TRIM_THRESHOLD, threshold);
#else
  (void)fresh;
#endif
}

void DropFreeMemory(bool cold) {
  if (!cold) return;
  GiveBackKeptBlocks();
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void DropFreeMemory(benchmark::State& state, bool cold) {
  if (!cold) return;
  state.PauseTiming();
  DropFreeMemory(true);
  state.ResumeTiming();
}
