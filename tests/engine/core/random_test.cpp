/*
 * Seeds the shared generator at the start of each test and checks what it draws: integer ranges
 * leave out their maximum, real ranges may reach it, and one seed repeats one sequence.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace slant {
namespace {

TEST(Random, IntegerRangeExcludesMaxAndCoversEveryValueEvenly) {
  Random::InitState(1);
  std::array<int, 10> counts{};
  const int draws = 90000;
  for (int i = 0; i < draws; ++i) {
    const int v = Random::Range(1, 10);
    ASSERT_GE(v, 1);
    ASSERT_LT(v, 10);
    ++counts[static_cast<std::size_t>(v)];
  }
  EXPECT_EQ(counts[0], 0);
  // 90000 draws over the nine values 1 to 9 give about 10000 each, and a tenth of that, 1000, is
  // tolerated.
  for (int v = 1; v < 10; ++v) EXPECT_NEAR(counts[static_cast<std::size_t>(v)], draws / 9, draws / 9 / 10) << v;
  EXPECT_EQ(Random::Range(5, 5), 5);
  // A maximum at or below the minimum yields the minimum.
  EXPECT_EQ(Random::Range(5, 2), 5);
  EXPECT_EQ(Random::Range(-3, -2), -3);
}

TEST(Random, RealRangeIncludesBothEndsAndStaysInside) {
  Random::InitState(2);
  for (int i = 0; i < 100000; ++i) {
    const float v = Random::Range(-2.0f, 3.0f);
    ASSERT_GE(v, -2.0f);
    ASSERT_LE(v, 3.0f);
  }
  EXPECT_EQ(Random::Range(4.0f, 4.0f), 4.0f);
}

TEST(Random, SameSeedSameSequence) {
  auto draw = [] {
    std::vector<int> v;
    for (int i = 0; i < 50; ++i) v.push_back(Random::Range(0, 1000));
    return v;
  };
  Random::InitState(42);
  const auto a = draw();
  Random::InitState(42);
  EXPECT_EQ(draw(), a);
  Random::InitState(43);
  EXPECT_NE(draw(), a);
}

}  // namespace
}  // namespace slant
