/*
 * Converts between a camera speed and a place on the slider's track, clamping both ways.
 */
#include "settings_tools/settings/CameraSpeedTrack.h"

#include <algorithm>
#include <cmath>

namespace velmora {

float CameraSpeedTrack::Clamp(float speed) {
  // std::clamp would hand NaN back unchanged, so it is caught first.
  if (std::isnan(speed)) return MinSpeed;
  return std::clamp(speed, MinSpeed, MaxSpeed);
}

std::optional<float> CameraSpeedTrack::FillWidth(float trackWidth, float speed) {
  // Written as a negated test so that a NaN width is refused too.
  if (!(trackWidth > 2 * Margin)) return std::nullopt;
  const float share = std::clamp((Clamp(speed) - MinSpeed) / (MaxSpeed - MinSpeed), 0.0f, 1.0f);
  return (trackWidth - 2 * Margin) * share;
}

float CameraSpeedTrack::SpeedAt(float x, float trackWidth) {
  const float usable = std::max(1.0f, trackWidth - 2 * Margin);
  float share = (x - Margin) / usable;
  if (std::isnan(share)) share = 0.0f;
  share = std::clamp(share, 0.0f, 1.0f);
  // At x = 110 on a 220 px track the share is 0.5, which gives 1.2.
  return MinSpeed + (MaxSpeed - MinSpeed) * share;
}

}  // namespace velmora
