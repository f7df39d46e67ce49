#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "WindowSession.h"
#include "engine/core/Color.h"
#include "engine/desktop/DesktopFrontEnd.h"
#include "engine/scene/Texture2D.h"
#include "engine/ui/VisualElement.h"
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
    if (!WindowSession::DisplayAvailable(reason)) GTEST_SKIP() << reason;
    Open();
  }
  // SetUp for a window of another size.
  void SetUpSized(int width, int height) {
    std::string reason;
    if (!WindowSession::DisplayAvailable(reason)) GTEST_SKIP() << reason;
    auto options = Options();
    options.width = width;
    options.height = height;
    Open(options);
  }
  void TearDown() override { window_.Close(); }

  void Open(engine::DesktopOptions options = Options()) { ASSERT_TRUE(window_.Open(options)); }
  static engine::DesktopOptions Options() {
    auto options = WindowSession::Options();
    options.width = kWidth;
    options.height = kHeight;
    return options;
  }

  engine::DesktopFrontEnd& FrontEnd() { return window_.FrontEnd(); }

  // Pushes an event into SDL's queue for this window, as the system would.
  void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
  void PushMouseButton(int x, int y, bool down, Uint8 button = SDL_BUTTON_LEFT);
  // The pointer moved to a window pixel (top-left origin).
  void PushMouseMotion(int x, int y);
  void PushKey(SDL_Keycode key, bool down, bool repeat = false, Uint16 modifiers = KMOD_NONE);

  // The frame drawn last.
  std::shared_ptr<engine::Texture2D> Frame() { return WindowSession::Capture(); }
  static bool Near(engine::Color a, engine::Color b, int tolerance = 2) { return ColoursNear(a, b, tolerance); }
  // How many pixels of the named element's box (under `root`, laid out at the
  // frame's width) differ from its top-left corner.
  static int InkIn(const engine::Texture2D& frame, const engine::ui::VisualElement& root, std::string_view name);

 private:
  WindowSession window_;
};

}  // namespace velmora::testing
