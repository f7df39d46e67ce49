#pragma once

namespace velmora {

// What the platform reports of its on-screen keyboard: whether it is up and
// the height of the screen area it covers (pixels; 0 when the platform does
// not say). The desktop has none; a touch platform's front-end (or a test)
// sets the state. It belongs to the current engine runtime.
class OnScreenKeyboard {
 public:
  static bool IsVisible();
  static float AreaHeight();
  static void SetState(bool visible, float areaHeightPixels);
};

}  // namespace velmora
