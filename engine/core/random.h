// The game's random numbers: one seeded generator (`--seed`), so a headless run repeats exactly.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(std::uint32_t seed = 0) : generator_(seed) {}
  void seed(std::uint32_t seed) { generator_.seed(seed); }
  // A float in [min, max].
  float range(float min, float max);
  // An int in [min, max) (max excluded); min when the range is empty.
  int range(int min, int max);
  float value() { return range(0.0f, 1.0f); }

 private:
  std::mt19937 generator_;
};

}  // namespace engine
