#pragma once
// The one shared random generator. Seed it with InitState: with a seed given from outside
// for a repeatable run, else with EntropySeed for a new game every launch.
#include <cstdint>
#include <random>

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

 private:
  friend class RandomDrawsUndone;
  static std::mt19937_64& Generator();
};

// Puts the generator back as it was when this was made: the draws made meanwhile (by a
// build that is taken apart again unseen) never happened for the game.
class RandomDrawsUndone {
 public:
  RandomDrawsUndone() : saved_(Random::Generator()) {}
  ~RandomDrawsUndone() { Random::Generator() = saved_; }
  RandomDrawsUndone(const RandomDrawsUndone&) = delete;
  RandomDrawsUndone& operator=(const RandomDrawsUndone&) = delete;

 private:
  std::mt19937_64 saved_;
};

}  // namespace slant
