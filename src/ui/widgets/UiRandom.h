#pragma once

#include <cstdint>

namespace velmora {

// Random numbers for the UI's small effects (which tip to show, how fast a
// stalled progress bar creeps). Seedable for tests.
class UiRandom {
 public:
  // A float in [min, max].
  static float Range(float min, float max);
  // An integer in [min, maxExclusive); min when the range is empty.
  static int Range(int min, int maxExclusive);
  static void Seed(std::uint32_t seed);
};

}  // namespace velmora
