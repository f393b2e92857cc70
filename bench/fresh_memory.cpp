#include "fresh_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void UseFreshMemory(bool fresh) {
#if defined(__GLIBC__)
  const int threshold = fresh ? 128 * 1024 : 64 * 1024 * 1024;
  mallopt(M_MMAP_THRESHOLD, threshold);
  mallopt(M_TRIM_THRESHOLD, threshold);
#else
  (void)fresh;
#endif
}
