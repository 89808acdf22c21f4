#include "platform/HeapReturn.h"

#include <QFile>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

#if !defined(__SANITIZE_ADDRESS__)
qint64 ResidentBytes() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return -1;
  return statm.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

void* Touched(std::size_t size) {
  void* block = std::malloc(size);
  std::memset(block, 1, size);
  asm volatile("" : : "r"(block) : "memory");  // the block counts as used
  return block;
}
#endif

}  // namespace

// By default, once a 16 MiB block has been freed, an 8 MiB one comes from the
// heap and, with a small block after it, stays resident after it is freed.
TEST(HeapReturn, AFreedLargeBlockLeavesNothingResidentAfterABiggerOneWasFreed) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer has an allocator of its own";
#else
  ReturnLargeBlocksWhenFreed();
  constexpr std::size_t kMiB = 1024 * 1024;
  std::free(Touched(16 * kMiB));
  const qint64 before = ResidentBytes();
  void* block = Touched(8 * kMiB);
  void* after = Touched(64);
  EXPECT_GE(ResidentBytes() - before, qint64(7 * kMiB));
  std::free(block);
  EXPECT_LT(ResidentBytes() - before, qint64(kMiB));
  std::free(after);
#endif
}

// Thousands of small blocks freed below one that stays: the library keeps
// their pages until it is asked to give them back.
TEST(HeapReturn, FreedSmallBlocksBelowALiveOneGoBackWhenAsked) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer has an allocator of its own";
#else
  constexpr std::size_t kMiB = 1024 * 1024;
  constexpr std::size_t kBlock = 200;
  std::vector<void*> blocks(16 * kMiB / kBlock);
  for (void*& block : blocks) block = Touched(kBlock);
  void* top = Touched(64);
  const qint64 held = ResidentBytes();
  for (void* block : blocks) std::free(block);
  EXPECT_GT(ResidentBytes(), held - qint64(4 * kMiB));  // freed, yet still resident
  ReturnFreedHeap();
  EXPECT_LT(ResidentBytes(), held - qint64(12 * kMiB));
  std::free(top);
#endif
}
