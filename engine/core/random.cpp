#include "engine/core/random.h"

namespace engine {

// Drawn from the raw generator output, not std:: distributions, so a seed gives the same
// numbers with every standard library.
float Random::range(float min, float max) {
  const double unit = static_cast<double>(generator_()) / 4294967295.0;
  return static_cast<float>(min + (max - min) * unit);
}

int Random::range(int min, int max) {
  if (max <= min) return min;
  const auto span = static_cast<unsigned long long>(static_cast<long long>(max) - min);
  return static_cast<int>(min + static_cast<long long>(generator_() % span));
}

}  // namespace engine
