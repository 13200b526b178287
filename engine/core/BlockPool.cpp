#include "engine/core/BlockPool.h"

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

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeepBlocks = false;
#else
constexpr bool kKeepBlocks = true;
#endif
#else
constexpr bool kKeepBlocks = true;
#endif

}  // namespace

void* BlockAllocate(std::size_t bytes) {
  if (!kKeepBlocks || bytes > kLargestBlock) return ::operator new(bytes);
  const std::size_t size = bytes == 0 ? 0 : (bytes - 1) / kGrain;
  if (FreeBlock* b = tFree[size]) {
    tFree[size] = b->next;
    return b;
  }
  // Every block of a size is as long as its largest request, so any of them serves.
  return ::operator new((size + 1) * kGrain);
}

void BlockFree(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  if (!kKeepBlocks || bytes > kLargestBlock) {
    ::operator delete(block);
    return;
  }
  const std::size_t size = bytes == 0 ? 0 : (bytes - 1) / kGrain;
  auto* b = static_cast<FreeBlock*>(block);
  b->next = tFree[size];
  tFree[size] = b;
}

}  // namespace slant
