#pragma once
// Storage for scene objects, their components and their lists, kept when they go and
// handed out again: a copy built from a template as the game goes on (a hazard, the next
// obstacle) takes the blocks an earlier copy gave back, so play does not reach the heap.
//
// Blocks come in sizes of 16 bytes up to kLargestBlock; each size keeps its own list of
// free blocks, on the thread that gave them back. Nothing is returned to the heap: a list
// holds at most what the most objects alive at once needed. Larger requests go straight to
// the heap. Under the address sanitizer every block goes straight to the heap too, so a
// use after free is still caught.
#include <cstddef>
#include <new>

#include "engine/core/AddressSanitizer.h"

namespace slant {

inline constexpr std::size_t kLargestBlock = 2048;
// Whether given-back blocks are kept and handed out again (not under the address sanitizer).
inline constexpr bool kBlocksKept = !kAddressSanitizer;

// A block of at least `bytes`, aligned for any scalar type.
void* BlockAllocate(std::size_t bytes);
// Gives back a block from BlockAllocate(`bytes`).
void BlockFree(void* block, std::size_t bytes) noexcept;

// A standard allocator over the blocks, for the lists an object keeps.
template <typename T>
struct BlockAllocator {
  using value_type = T;
  BlockAllocator() = default;
  template <typename U>
  BlockAllocator(const BlockAllocator<U>&) noexcept {}  // NOLINT: converting, as allocators are
  T* allocate(std::size_t n) { return static_cast<T*>(BlockAllocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { BlockFree(p, n * sizeof(T)); }
  template <typename U>
  bool operator==(const BlockAllocator<U>&) const noexcept {
    return true;
  }
};

// A block of at least `bytes` that starts on a 64-byte cache line and takes whole lines:
// for what a frame's walks read the first line of, object after object.
inline constexpr std::size_t kLine = 64;
inline void* BlockAllocateLines(std::size_t bytes) { return BlockAllocate((bytes + kLine - 1) / kLine * kLine); }
inline void BlockFreeLines(void* block, std::size_t bytes) noexcept {
  BlockFree(block, (bytes + kLine - 1) / kLine * kLine);
}

// Class-wide operators that put a class (and every class derived from it) in the blocks.
#define SLANT_BLOCK_STORAGE                                                                             \
  static void* operator new(std::size_t bytes) { return ::slant::BlockAllocate(bytes); }                \
  static void operator delete(void* p, std::size_t bytes) noexcept { ::slant::BlockFree(p, bytes); }    \
  static void* operator new(std::size_t bytes, std::align_val_t a) { return ::operator new(bytes, a); } \
  static void operator delete(void* p, std::size_t, std::align_val_t a) noexcept { ::operator delete(p, a); }

// The same, in whole cache lines (BlockAllocateLines).
#define SLANT_LINE_BLOCK_STORAGE                                                                          \
  static void* operator new(std::size_t bytes) { return ::slant::BlockAllocateLines(bytes); }             \
  static void operator delete(void* p, std::size_t bytes) noexcept { ::slant::BlockFreeLines(p, bytes); } \
  static void* operator new(std::size_t bytes, std::align_val_t a) { return ::operator new(bytes, a); }   \
  static void operator delete(void* p, std::size_t, std::align_val_t a) noexcept { ::operator delete(p, a); }

}  // namespace slant
