#pragma once
// The one shared random generator. Seed it with InitState for repeatable runs.
#include <cstdint>

namespace slant {

class Random {
 public:
  static void InitState(std::uint64_t seed);
  // A whole number in [min, max); returns min when max <= min.
  static int Range(int min, int max);
  // A real number in [min, max], both ends included; min when max <= min.
  static float Range(float min, float max);
  // A real in [0, 1].
  static float value();
};

}  // namespace slant
