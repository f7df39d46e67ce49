#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Color.h"

namespace velmora {

// The application version as a number, and the shared colour palette.
class AppConstants {
 public:
  static constexpr int kPaletteSize = 24;

  // The application's version text read as one invariant decimal number
  // ("2.15" gives 2.15), kept for the process. A version text that is not
  // one number is logged once and counts as 0.
  static double GetAppVersionNumber();
  // The version code: the number times 100, rounded half to even (215).
  static std::int32_t GetAppVersionNumberCached();
  // Forgets both cached values (tests).
  static void ClearVersionCache();

  // Palette colours by slot 1..24 (red, green, blue, alpha in 0..1); any
  // other slot gives transparent black.
  static engine::Color PaletteColor(int slot);
  static const std::array<engine::Color, kPaletteSize>& Palette();
};

}  // namespace velmora
