/*
 * Integer and real draws all advance one shared engine, so InitState fixes the whole sequence that
 * follows.
 */
#include "engine/core/Random.h"

#include <random>

namespace slant {
std::mt19937_64& Random::Generator() {
  // The seed is fixed, so draws repeat on each run until InitState reseeds.
  static std::mt19937_64 engine{0x5eed5eedULL};
  return engine;
}

void Random::InitState(std::uint64_t seed) { Generator().seed(seed); }

std::uint64_t Random::EntropySeed() {
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened to 64 bits before subtracting, since the full int span, 4294967295, overflows int.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  std::uniform_int_distribution<std::uint64_t> dist(0, span - 1);
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(dist(Generator())));
}

float Random::value() {
  // 24 random bits over 2^24 - 1 steps gives every float in [0, 1] with both ends reachable.
  const std::uint64_t bits = Generator()() >> 40;
  return static_cast<float>(static_cast<double>(bits) / static_cast<double>((1u << 24) - 1));
}

float Random::Range(float min, float max) {
  // Written negated so a NaN bound also returns min.
  if (!(max > min)) return min;
  const float v = min + (max - min) * value();
  return v > max ? max : v;
}

}  // namespace slant
