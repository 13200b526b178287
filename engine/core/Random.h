#pragma once
// The one shared random generator. Seed it with InitState: with a seed given from outside
// for a repeatable run, else with EntropySeed for a new game every launch.
#include <cstdint>

namespace slant {

class Random {
 public:
  static void InitState(std::uint64_t seed);
  // A seed drawn from the system's entropy source (getrandom on Linux and Android), new
  // every call; give it to InitState, and keep it to replay the run.
  static std::uint64_t EntropySeed();
  // A whole number in [min, max); returns min when max <= min.
  static int Range(int min, int max);
  // A real number in [min, max], both ends included; min when max <= min.
  static float Range(float min, float max);
  // A real in [0, 1].
  static float value();
};

}  // namespace slant
