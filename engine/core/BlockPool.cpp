#include "engine/core/BlockPool.h"

#include <algorithm>
#include <array>

namespace slant {

namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kSizes = kLargestBlock / kGrain;

struct FreeBlock {
  FreeBlock* next;
};

// The free blocks of each size, this thread's.
thread_local std::array<FreeBlock*, kSizes> tFree{};

// New blocks of a size are cut one after another from runs of memory of their own, so the
// objects of one class made one after another (a field's platforms, their sprites and their
// colliders) lie one after another, and a walk over them in creation order reads memory
// in order. A size's first run holds a few blocks; each next one as many as the size holds
// already, up to kLongestRun bytes.
constexpr std::size_t kFirstRunBlocks = 8;
constexpr std::size_t kLongestRun = 64 * 1024;
struct Run {
  char* next = nullptr;
  std::size_t left = 0;  // blocks
  std::size_t made = 0;  // blocks cut for this size so far
};
thread_local std::array<Run, kSizes> tRuns{};

}  // namespace

void* BlockAllocate(std::size_t bytes) {
  if (!kBlocksKept || bytes > kLargestBlock) return ::operator new(bytes);
  const std::size_t size = bytes == 0 ? 0 : (bytes - 1) / kGrain;
  if (FreeBlock* b = tFree[size]) {
    tFree[size] = b->next;
    return b;
  }
  // Every block of a size is as long as its largest request, so any of them serves.
  const std::size_t blockBytes = (size + 1) * kGrain;
  Run& run = tRuns[size];
  if (run.left == 0) {
    const std::size_t blocks = std::max(kFirstRunBlocks, std::min(run.made, kLongestRun / blockBytes));
    // Runs start on a cache line, so blocks of whole lines keep to theirs.
    run.next = static_cast<char*>(::operator new (blocks* blockBytes, std::align_val_t{kLine}));
    run.left = blocks;
  }
  void* block = run.next;
  run.next += blockBytes;
  --run.left;
  ++run.made;
  return block;
}

void BlockFree(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  if (!kBlocksKept || bytes > kLargestBlock) {
    ::operator delete(block);
    return;
  }
  const std::size_t size = bytes == 0 ? 0 : (bytes - 1) / kGrain;
  auto* b = static_cast<FreeBlock*>(block);
  b->next = tFree[size];
  tFree[size] = b;
}

}  // namespace slant
