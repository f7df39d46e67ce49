/*
 * Passes window commands to the engine and works out the windowed size from the display's size.
 */
#include "app/host/AppWindow.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/core/TextNumber.h"

namespace velmora::app_window {

namespace {

int ScaledSide(int side, int floor) {
  int target = std::max(engine::text::RoundToInt(side * kWindowedShare), floor);
  return std::min(target, side);
}

// Keeps a display reported as zero or negative from leading to an empty window.
engine::Resolution AtLeastOnePixel(engine::Resolution resolution) {
  return {std::max(1, resolution.width), std::max(1, resolution.height)};
}

}  // namespace

void QuitApplication() { engine::Application::Quit(); }

void MinimizeWindow() { engine::Window::Minimize(); }

engine::Resolution WindowedSizeFor(engine::Resolution display) {
  display = AtLeastOnePixel(display);
  return {ScaledSide(display.width, kMinimumWindowedWidth), ScaledSide(display.height, kMinimumWindowedHeight)};
}

void ToggleWindowedMode() {
  auto display = AtLeastOnePixel(engine::Window::DisplayResolution());
  if (engine::Window::Mode() != engine::FullScreenMode::Windowed && engine::Screen::FullScreen()) {
    auto size = WindowedSizeFor(display);
    engine::Window::SetResolution(size.width, size.height, engine::FullScreenMode::Windowed);
  } else {
    engine::Window::SetResolution(display.width, display.height, engine::FullScreenMode::FullScreenWindow);
  }
}

}  // namespace velmora::app_window
