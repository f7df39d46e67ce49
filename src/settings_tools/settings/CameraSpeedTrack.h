#pragma once

#include <optional>

namespace velmora {

// The camera speed slider's maths: speeds run from 0.4 to 2.0 over the
// track's width less a 10 px margin at each end.
struct CameraSpeedTrack {
  static constexpr float MinSpeed = 0.4f;
  static constexpr float MaxSpeed = 2.0f;
  static constexpr float Margin = 10.0f;

  static float Clamp(float speed);
  // The fill's width for a speed: (w - 20) x the speed's share of the range;
  // none when the track is 20 px wide or narrower (or not laid out).
  static std::optional<float> FillWidth(float trackWidth, float speed);
  // The speed at a pointer's horizontal position in the track.
  static float SpeedAt(float x, float trackWidth);
};

}  // namespace velmora
