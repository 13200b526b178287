// The kept blocks: a block given back serves the next request of its size, blocks of one
// size made one after another lie one after another, and blocks in whole lines start on a
// cache line (objects among them), so the frame's walks read memory in order.
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/platform/FakePlatform.h"
#include "engine/storage/PrefStore.h"

namespace slant {
namespace {

std::uintptr_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

// Each thread keeps blocks of its own: a new thread starts with none of any size.
template <typename F>
void OnFreshThread(F f) {
  std::thread t(f);
  t.join();
}

TEST(BlockPool, ABlockGivenBackServesTheNextRequestOfItsSize) {
  if (!kBlocksKept) GTEST_SKIP() << "under the address sanitizer every block comes from the heap";
  OnFreshThread([] {
    void* a = BlockAllocate(200);
    BlockFree(a, 200);
    // 193 to 208 bytes share a size.
    void* b = BlockAllocate(193);
    EXPECT_EQ(b, a);
    void* other = BlockAllocate(100);
    EXPECT_NE(other, a);
    BlockFree(b, 193);
    BlockFree(other, 100);
  });
}

TEST(BlockPool, BlocksOfOneSizeMadeOneAfterAnotherLieOneAfterAnother) {
  if (!kBlocksKept) GTEST_SKIP() << "under the address sanitizer every block comes from the heap";
  OnFreshThread([] {
    // Made between them, blocks of other sizes do not come in between.
    std::vector<void*> made, between;
    for (int i = 0; i < 8; ++i) {
      made.push_back(BlockAllocate(208));
      between.push_back(BlockAllocate(48));
    }
    for (std::size_t i = 1; i < made.size(); ++i) EXPECT_EQ(Address(made[i]), Address(made[i - 1]) + 208) << i;
    for (void* p : made) BlockFree(p, 208);
    for (void* p : between) BlockFree(p, 48);
  });
}

TEST(BlockPool, BlocksInWholeLinesStartOnALine) {
  if (!kBlocksKept) GTEST_SKIP() << "under the address sanitizer every block comes from the heap";
  OnFreshThread([] {
    std::vector<std::pair<void*, std::size_t>> made;
    for (std::size_t bytes : {1u, 64u, 65u, 80u, 200u, 300u, 2000u}) {
      for (int i = 0; i < 20; ++i) {
        void* p = BlockAllocateLines(bytes);
        EXPECT_EQ(Address(p) % kLine, 0u) << bytes << " bytes, block " << i;
        made.emplace_back(p, bytes);
      }
    }
    for (auto [p, bytes] : made) BlockFreeLines(p, bytes);
  });
}

TEST(BlockPool, ObjectsStartOnALine) {
  if (!kBlocksKept) GTEST_SKIP() << "under the address sanitizer every block comes from the heap";
  FakePlatform platform;
  PrefStore prefs;
  Runtime rt{platform, prefs};
  for (int i = 0; i < 20; ++i) {
    Object& o = rt.CreateObject("o");
    EXPECT_EQ(Address(&o) % kLine, 0u) << i;
  }
}

}  // namespace
}  // namespace slant
