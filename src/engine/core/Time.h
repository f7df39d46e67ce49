#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

// The current runtime's clock, the way components read it.
class Time {
 public:
  // Seconds the last frame took, times the time scale.
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float TimeScale();
  static void SetTimeScale(float scale);
  // Seconds since start: scaled, unscaled, and real (which on the simulated
  // clock equals unscaled time).
  static float SinceStart();
  static float UnscaledSinceStart();
  static double RealtimeSinceStartup();
  static std::int64_t FrameCount();
  static std::chrono::system_clock::time_point UtcNow();
  static std::chrono::system_clock::time_point LocalNow();
};

}  // namespace engine
