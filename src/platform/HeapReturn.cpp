#include "platform/HeapReturn.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

void ReturnLargeBlocksWhenFreed() {
#if defined(M_MMAP_THRESHOLD)
  // A fixed size also stops the library moving it (and its trim size) itself.
  constexpr int kMappedFrom = 1024 * 1024;
  mallopt(M_MMAP_THRESHOLD, kMappedFrom);
#endif
}

void ReturnFreedHeap() {
#if __has_include(<malloc.h>) && defined(__GLIBC__)
  malloc_trim(0);
#endif
}
