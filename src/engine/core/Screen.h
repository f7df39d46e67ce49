#pragma once

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

// The size of the screen (the window's drawable area) in pixels, its DPI and
// orientation. The desktop window sets them as it resizes; headless runs and
// tests set them directly. A new runtime starts at 1280 x 800, 96 DPI.
class Screen {
 public:
  static int Width();
  static int Height();
  static float Dpi();
  static ScreenOrientation Orientation();
  static bool FullScreen();

  static void SetSize(int width, int height);
  static void SetDpi(float dpi);
  static void SetOrientation(ScreenOrientation orientation);
  static void SetFullScreen(bool fullScreen);
  static void Reset();
};

}  // namespace engine
