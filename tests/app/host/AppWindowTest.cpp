/*
 * Checks the application's window requests: switching between a window and borderless full screen,
 * minimising and quitting. The tests read the calls recorded by the headless backend, except for
 * one that installs a backend of its own. The backend belongs to the process, so the fixture puts
 * the default back before and after each test by setting null.
 */
#include "app/host/AppWindow.h"

#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "support/EngineTest.h"

namespace velmora {
namespace {

using engine::FullScreenMode;

class AppWindowTest : public testing::EngineTest {
 protected:
  AppWindowTest() { engine::Window::SetBackend(nullptr); }
  ~AppWindowTest() override { engine::Window::SetBackend(nullptr); }

  // Valid only while the default backend is in place; with another one installed the pointer is
  // null.
  engine::HeadlessWindowBackend& Headless() { return *engine::Window::Headless(); }
};

TEST_F(AppWindowTest, FromFullScreenTheToggleOpensAWindowOfMostOfTheDisplay) {
  // The first row fits 82 percent of each side, rounded to the nearest pixel: 1920 gives 1574.4,
  // so 1574, and 1080 gives 885.6, so 886. In the second row 400 gives 328, which the floor lifts
  // to 360, while the width of 656 stands. In the third row the floors reach or pass the display,
  // and the display's size wins.
  const std::pair<engine::Resolution, engine::Resolution> cases[] = {
      {{1920, 1080}, {1574, 886}},
      {{800, 400}, {656, 360}},  // the height's floor applies
      {{600, 300}, {600, 300}},  // the display caps the floors
  };
  for (const auto& [display, window] : cases) {
    Headless().SetDisplayResolution(display);
    // The toggle of the previous pass left a window, so each pass returns to full screen first.
    // Both the backend's mode and the screen's own flag are set, because the two can disagree, as
    // the next test shows.
    Headless().SetMode(FullScreenMode::FullScreenWindow);
    engine::Screen::SetFullScreen(true);
    app_window::ToggleWindowedMode();
    const auto& call = Headless().Calls().back();
    EXPECT_EQ(call.operation, "SetResolution");
    EXPECT_EQ(call.width, window.width) << display.width;
    EXPECT_EQ(call.height, window.height) << display.height;
    EXPECT_EQ(call.mode, FullScreenMode::Windowed);
    EXPECT_FALSE(engine::Screen::FullScreen());
    EXPECT_EQ(engine::Screen::Width(), window.width);
  }
}

TEST_F(AppWindowTest, FromAWindowTheToggleGoesBorderlessFullScreenAtTheDisplaySize) {
  Headless().SetDisplayResolution({2560, 1440});
  // No mode is set beforehand: the fixture's fresh backend counts as windowed, so the first toggle
  // goes to full screen and the second comes back.
  app_window::ToggleWindowedMode();
  const auto& call = Headless().Calls().back();
  EXPECT_EQ(call.width, 2560);
  EXPECT_EQ(call.height, 1440);
  EXPECT_EQ(call.mode, FullScreenMode::FullScreenWindow);
  EXPECT_TRUE(engine::Screen::FullScreen());
  app_window::ToggleWindowedMode();
  EXPECT_EQ(Headless().Calls().back().mode, FullScreenMode::Windowed);

  // A full-screen mode the screen does not report counts as windowed.
  Headless().SetMode(FullScreenMode::ExclusiveFullScreen);
  engine::Screen::SetFullScreen(false);
  app_window::ToggleWindowedMode();
  EXPECT_EQ(Headless().Calls().back().mode, FullScreenMode::FullScreenWindow);
}

TEST_F(AppWindowTest, MinimiseIsRecordedAndQuitAsksTheEngineToQuit) {
  app_window::MinimizeWindow();
  ASSERT_EQ(Headless().Calls().size(), 1u);
  EXPECT_EQ(Headless().Calls()[0].operation, "Minimize");
  EXPECT_FALSE(Engine().IsQuitRequested());
  // Quitting only leaves a request with the engine, which is why the test can go on and read it.
  app_window::QuitApplication();
  EXPECT_TRUE(Engine().IsQuitRequested());
}

TEST_F(AppWindowTest, AnInstalledBackendReceivesTheRequests) {
  // Always reports windowed mode, so a toggle asks for full screen at the display's size. That
  // size is 0 x 0 here, to reach the lower limit of 1 x 1 checked below.
  struct Recording : engine::IWindowBackend {
    int minimized = 0;
    void Minimize() override { ++minimized; }
    FullScreenMode Mode() const override { return FullScreenMode::Windowed; }
    engine::Resolution DisplayResolution() const override { return {0, 0}; }
    void SetResolution(int width, int height, FullScreenMode) override { last = {width, height}; }
    engine::Resolution last;
  };
  auto backend = std::make_shared<Recording>();
  // From here on the fixture's Headless() must not be called, since there is no headless backend
  // to refer to. The fixture's destructor takes this backend off again.
  engine::Window::SetBackend(backend);
  EXPECT_EQ(engine::Window::Headless(), nullptr);
  app_window::MinimizeWindow();
  app_window::ToggleWindowedMode();
  EXPECT_EQ(backend->minimized, 1);
  EXPECT_EQ(backend->last.width, 1) << "a display reporting no size counts as 1 x 1";
  EXPECT_EQ(backend->last.height, 1);
}

}  // namespace
}  // namespace velmora
