#pragma once

namespace velmora {

// Which orientations the application allows: phones are held upright only;
// tablets turn freely; on the desktop the window decides.
class OrientationPolicy {
 public:
  // Screens with a diagonal below this (inches) count as phones.
  static constexpr float PhoneDiagonalInches = 7.0f;

  static void ApplyOrientationPolicy();
  static bool IsPhone();
};

}  // namespace velmora
