#pragma once

#include "engine/core/Window.h"

// Desktop window control for the screens: quit, minimise, and switching
// between a windowed and a full-screen window. Each goes through the engine's
// window seam; nothing is reported back.
namespace velmora::app_window {

inline constexpr double kWindowedShare = 0.82;
inline constexpr int kMinimumWindowedWidth = 640;
inline constexpr int kMinimumWindowedHeight = 360;

void QuitApplication();
void MinimizeWindow();
// In full screen: a window of 82 % of the display (at least 640 x 360, at
// most the display); otherwise a borderless full-screen window of the
// display's size.
void ToggleWindowedMode();

// The window size ToggleWindowedMode picks for a display.
engine::Resolution WindowedSizeFor(engine::Resolution display);

}  // namespace velmora::app_window
