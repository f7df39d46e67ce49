/*
 * Draws uniform numbers from one Mersenne Twister that both Range overloads share, so Seed fixes
 * the sequence of either.
 */
#include "ui/widgets/UiRandom.h"

#include <random>

namespace velmora {

namespace {
std::mt19937& Generator() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}
}  // namespace

float UiRandom::Range(float min, float max) {
  // Written as a negation so that a NaN bound also gives min.
  if (!(max > min)) return min;
  return std::uniform_real_distribution<float>(min, max)(Generator());
}

int UiRandom::Range(int min, int maxExclusive) {
  if (maxExclusive <= min + 1) return min;
  return std::uniform_int_distribution<int>(min, maxExclusive - 1)(Generator());
}

void UiRandom::Seed(std::uint32_t seed) { Generator().seed(seed); }

}  // namespace velmora
