#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/desktop/DesktopFrontEnd.h"
#include "engine/scene/Texture2D.h"

namespace velmora::testing {

// The desktop front-end of one window test: opened on a display (Xvfb when
// none is set) with nothing remembered and no sound device, frames captured
// from it, and, with VELMORA_SCREENSHOT_DIR set, written there as PNG files.
//
//   std::string reason;
//   if (!WindowSession::DisplayAvailable(reason)) GTEST_SKIP() << reason;
//   ASSERT_TRUE(window_.Open());
class WindowSession {
 public:
  // The options the window tests open with: the default size, no remembered
  // placement, no audio.
  static engine::DesktopOptions Options();

  // Whether a display is there (starting Xvfb the first time); otherwise
  // false with the reason, for the test to skip with.
  static bool DisplayAvailable(std::string& reason);

  // Opens the front-end, closing one opened before; when it cannot be
  // opened, the test fails with the reason and false is returned.
  [[nodiscard]] bool Open(const engine::DesktopOptions& options = Options());
  void Close() { frontEnd_.reset(); }
  bool IsOpen() const { return frontEnd_ != nullptr; }
  engine::DesktopFrontEnd& FrontEnd() { return *frontEnd_; }

  // The frame drawn last. With a name and VELMORA_SCREENSHOT_DIR set, it is
  // also written there as <name>.png.
  static std::shared_ptr<engine::Texture2D> Capture(const std::string& name = {});

  // A frame's colour at a point counted from the top-left corner (frames are
  // stored bottom row first).
  static engine::Color At(const engine::Texture2D& frame, float x, float y);

 private:
  std::unique_ptr<engine::DesktopFrontEnd> frontEnd_;
};

// A shell fixture `Base` (one with Navigation() and Frames()) shown in a
// window: SetUp opens the window, or skips the test without a display;
// TearDown goes back to `RestingView`, lets it draw and closes the window.
template <class Base, class RestingView>
class WindowShellTest : public Base {
 protected:
  using Base::Base;
  void SetUp() override {
    std::string reason;
    if (!WindowSession::DisplayAvailable(reason)) GTEST_SKIP() << reason;
    ASSERT_TRUE(window_.Open());
  }
  void TearDown() override {
    if (!window_.IsOpen()) return;
    this->Navigation().template ResetAndOpen<RestingView>();
    this->Frames(2);
    window_.Close();
  }

  WindowSession window_;
};

}  // namespace velmora::testing
