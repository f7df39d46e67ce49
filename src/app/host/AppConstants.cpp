/*
 * Reads the application's version text as a decimal number and derives a whole version code from
 * it, and serves fixed colours by slot. The two version values share one cache, filled on first
 * request: the code is computed from the number, so asking for the code fills both. Clearing the
 * cache makes the next request read the version text again. The colour table is constant and
 * independent of the version.
 */
#include "app/host/AppConstants.h"

#include <cmath>
#include <optional>
#include <string>

#include "app/logging/AppLog.h"
#include "engine/core/Application.h"
#include "engine/core/TextNumber.h"

namespace velmora {

namespace {

// An empty optional means "not computed yet", which keeps a version that counts as 0 apart from
// one not yet read.
struct VersionCache {
  std::optional<double> number;
  std::optional<std::int32_t> code;
};

VersionCache& Cache() {
  static VersionCache cache;
  return cache;
}

constexpr engine::Color Grey(float value, float alpha = 1.0f) { return {value, value, value, alpha}; }

}  // namespace

double AppConstants::GetAppVersionNumber() {
  auto& cache = Cache();
  if (cache.number) return *cache.number;
  std::string text = engine::Application::Version();
  auto parsed = engine::text::TryParseDouble(text);
  // Infinity and NaN are refused too, because the version code multiplies and rounds this number.
  if (parsed && std::isfinite(*parsed)) {
    cache.number = *parsed;
  } else {
    // The fallback is cached like a real value, so later calls do not log the error again.
    cache.number = 0.0;
    AppLog::Current()->Error("The application version \"" + text + "\" is not one decimal number; it counts as 0.");
  }
  return *cache.number;
}

std::int32_t AppConstants::GetAppVersionNumberCached() {
  auto& cache = Cache();
  if (cache.code) return *cache.code;
  // Rounding matters because decimal fractions are not exact in binary: 1.15 times 100 comes out
  // just under 115, and cutting it off would give 114.
  cache.code = engine::text::RoundToInt(GetAppVersionNumber() * 100.0);
  return *cache.code;
}

void AppConstants::ClearVersionCache() { Cache() = VersionCache{}; }

const std::array<engine::Color, AppConstants::kPaletteSize>& AppConstants::Palette() {
  // The order is the contract: slot n is element n - 1, so inserting or moving a row changes the
  // colour of the slots after it.
  static const std::array<engine::Color, kPaletteSize> palette = {
      engine::Color{0.705882f, 0.105882f, 0.133333f, 1.0f},  // 1  #B41B22
      engine::Color{0.239216f, 0.458824f, 0.796078f, 1.0f},  // 2  #3D75CB
      engine::Color{0.74902f, 0.65098f, 0.0f, 1.0f},         // 3  #BFA600
      engine::Color{0.52f, 0.82f, 0.65f, 1.0f},              // 4  #85D1A6, toggle on
      Grey(0.705882f),                                   // 5  #B4B4B4
      Grey(0.792157f),                                   // 6  #CACACA, toggle off
      Grey(0.380392f),                                   // 7  #616161
      Grey(0.0f),                                        // 8  #000000
      Grey(0.713726f),                                   // 9  #B6B6B6
      Grey(0.482353f),                                   // 10 #7B7B7B
      Grey(0.827f),                                      // 11 #D3D3D3
      Grey(0.0f, 0.0f),                                  // 12 transparent
      Grey(0.11f),                                       // 13 #1C1C1C
      Grey(0.11f, 0.0f),                                 // 14 #1C1C1C, transparent
      Grey(0.9f),                                        // 15 #E5E5E5
      engine::Color{0.172549f, 0.172549f, 0.180392f, 1.0f},  // 16 #2C2C2E
      Grey(0.0666667f),                                  // 17 #111111, dark background
      engine::Color{0.92549f, 0.941176f, 0.952941f, 1.0f},   // 18 #ECF0F3, light background
      Grey(0.972549f),                                   // 19 #F8F8F8
      Grey(1.0f),                                        // 20 #FFFFFF
      Grey(0.0f),                                        // 21 #000000
      Grey(0.501961f),                                   // 22 #808080
      Grey(0.301961f),                                   // 23 #4D4D4D
      Grey(0.827451f),                                   // 24 #D3D3D3
  };
  return palette;
}

engine::Color AppConstants::PaletteColor(int slot) {
  // The check must precede the subtraction and the cast: slot 0 would otherwise wrap round to a
  // huge index. Slot 24 reads element 23.
  if (slot < 1 || slot > kPaletteSize) return engine::Color::Clear();
  return Palette()[static_cast<std::size_t>(slot - 1)];
}

}  // namespace velmora
