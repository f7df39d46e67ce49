#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "XvfbDisplay.h"
#include "engine/core/Color.h"
#include "engine/desktop/DesktopFrontEnd.h"
#include "engine/scene/Texture2D.h"
#include "support/EngineTest.h"

namespace velmora::testing {

// Whether two colours are equal within `tolerance` 8-bit steps per channel
// (alpha ignored).
bool ColoursNear(engine::Color a, engine::Color b, int tolerance = 2);

// A simulated-clock engine with the desktop front-end open on a display
// (Xvfb when none is set): a 640 x 400 window that remembers nothing and
// opens no sound device.
class DesktopTest : public EngineTest {
 protected:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 400;

  void SetUp() override {
    std::string reason;
    if (!XvfbDisplay::Ensure(reason)) GTEST_SKIP() << "No display for the desktop tests: " << reason;
    Open();
  }
  void TearDown() override { frontEnd_.reset(); }

  void Open(engine::DesktopOptions options = Options()) {
    frontEnd_.reset();
    std::string error;
    frontEnd_ = engine::DesktopFrontEnd::Open(options, error);
    ASSERT_NE(frontEnd_, nullptr) << error;
  }
  static engine::DesktopOptions Options() {
    engine::DesktopOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.rememberPlacement = false;
    options.audio = false;
    return options;
  }

  engine::DesktopFrontEnd& FrontEnd() { return *frontEnd_; }

  // Pushes an event into SDL's queue for this window, as the system would.
  void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
  void PushMouseButton(int x, int y, bool down, Uint8 button = SDL_BUTTON_LEFT);
  void PushKey(SDL_Keycode key, bool down, bool repeat = false);

  // The frame drawn last.
  std::shared_ptr<engine::Texture2D> Frame();
  static bool Near(engine::Color a, engine::Color b, int tolerance = 2) { return ColoursNear(a, b, tolerance); }

 private:
  std::unique_ptr<engine::DesktopFrontEnd> frontEnd_;
};

}  // namespace velmora::testing
