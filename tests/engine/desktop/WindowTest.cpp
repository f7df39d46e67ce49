// The window as the engine's window backend: size and full-screen changes,
// the Screen it keeps, closing, and the placement it remembers.
#include <gtest/gtest.h>

#include "DesktopTest.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/Screen.h"
#include "engine/core/Window.h"
#include "engine/desktop/SdlWindow.h"
#include "engine/scene/ScreenCapture.h"

namespace {

using engine::FullScreenMode;
using engine::SdlWindow;

class WindowTest : public velmora::testing::DesktopTest {
 protected:
  // Asks SDL for the size instead of engine::Screen, so a test can check the real window apart
  // from what the engine believes.
  void WindowSize(int& width, int& height) { SDL_GetWindowSize(FrontEnd().GetWindow().Handle(), &width, &height); }
};

TEST_F(WindowTest, TheFrontEndIsTheEnginesWindowAndResizingFollowsIntoTheScreenAndTheFrame) {
  // Compared by address: the engine's backend must be this very window, and while it is in place
  // there is no headless one.
  EXPECT_EQ(&engine::Window::Backend(), &FrontEnd().GetWindow());
  EXPECT_EQ(engine::Window::Headless(), nullptr);
  EXPECT_EQ(engine::Window::Mode(), FullScreenMode::Windowed);
  EXPECT_FALSE(engine::Screen::FullScreen());
  EXPECT_GT(engine::Screen::Dpi(), 0.0f);
  auto display = engine::Window::DisplayResolution();
  EXPECT_EQ(display.width, 1280) << "Xvfb's screen";
  EXPECT_EQ(display.height, 800);

  engine::Window::SetResolution(720, 450, FullScreenMode::Windowed);
  // Frames are run before the checks so that the new size can reach both Screen and the drawn
  // frame.
  Frames(2);
  EXPECT_EQ(engine::Screen::Width(), 720);
  EXPECT_EQ(engine::Screen::Height(), 450);
  auto frame = Frame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->Width(), 720);
  EXPECT_EQ(frame->Height(), 450);

  // The application's full-screen toggle: a full-screen window of the
  // display's size, then back to a window.
  engine::Window::SetResolution(display.width, display.height, FullScreenMode::FullScreenWindow);
  Frames(2);
  EXPECT_EQ(engine::Window::Mode(), FullScreenMode::FullScreenWindow);
  EXPECT_TRUE(engine::Screen::FullScreen());
  EXPECT_EQ(engine::Screen::Width(), 1280);
  // A size other than the earlier 720 x 450, so the checks below cannot pass on a size left over
  // from before.
  engine::Window::SetResolution(700, 440, FullScreenMode::Windowed);
  Frames(2);
  EXPECT_EQ(engine::Window::Mode(), FullScreenMode::Windowed);
  EXPECT_FALSE(engine::Screen::FullScreen());
  EXPECT_EQ(engine::Screen::Width(), 700);

  // Nothing is checked afterwards; the point is that a frame still runs with the window minimized.
  engine::Window::Minimize();
  Frames(1);
}

TEST_F(WindowTest, ClosingTheWindowQuitsTheApplication) {
  Frames(1);
  // Checked beforehand, so that the quit seen below can only come from the event pushed in
  // between.
  EXPECT_FALSE(Engine().IsQuitRequested());
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  // The event names this window by its SDL id, as a real close request would.
  event.window.windowID = FrontEnd().GetWindow().Id();
  Push(event);
  Frames(1);
  EXPECT_TRUE(Engine().IsQuitRequested());
}

TEST_F(WindowTest, SizeAndPositionAreRememberedInThePreferences) {
  auto options = Options();
  options.rememberPlacement = true;
  // Opens the window again, this time with remembering switched on, before anything is moved or
  // resized.
  Open(options);
  SDL_SetWindowPosition(FrontEnd().GetWindow().Handle(), 40, 30);
  engine::Window::SetResolution(600, 380, FullScreenMode::Windowed);
  Frames(2);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(SdlWindow::kWidthKey), 600);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(SdlWindow::kHeightKey), 380);
  // A full-screen size is not a window size to come back to.
  engine::Window::SetResolution(1280, 800, FullScreenMode::FullScreenWindow);
  Frames(2);
  // The width stays 600 and does not become 1280, the width of the full-screen window.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(SdlWindow::kWidthKey), 600);
  // Leaves full screen before the reopening, so that the window is left as a 600 x 380 one.
  engine::Window::SetResolution(600, 380, FullScreenMode::Windowed);
  Frames(2);

  // The next start (same data folder) opens the window as it was left.
  Open(options);
  int width = 0, height = 0;
  WindowSize(width, height);
  EXPECT_EQ(width, 600);
  EXPECT_EQ(height, 380);
  EXPECT_EQ(engine::Screen::Width(), 600);
  int x = 0, y = 0;
  SDL_GetWindowPosition(FrontEnd().GetWindow().Handle(), &x, &y);
  // The position is compared with the stored one, not with 40 and 30, so the test also holds where
  // the window ends up somewhere other than asked.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(SdlWindow::kXKey), x);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(SdlWindow::kYKey), y);
}

TEST_F(WindowTest, RememberedPlacementsThatDoNotFitTheDisplayAreBroughtBack) {
  auto options = Options();
  options.rememberPlacement = true;
  // Each value is wrong in its own way for a 1280 x 800 display: a width far too large, a negative
  // height, and a corner far beyond the right and bottom edges.
  engine::PlayerPrefs::SetInt(SdlWindow::kWidthKey, 50000);
  engine::PlayerPrefs::SetInt(SdlWindow::kHeightKey, -3);
  engine::PlayerPrefs::SetInt(SdlWindow::kXKey, 90000);
  engine::PlayerPrefs::SetInt(SdlWindow::kYKey, 90000);
  Open(options);
  int width = 0, height = 0, x = 0, y = 0;
  WindowSize(width, height);
  SDL_GetWindowPosition(FrontEnd().GetWindow().Handle(), &x, &y);
  EXPECT_LE(width, 1280);
  // A height of -3 is raised to exactly the minimum, while the width only has to come down to the
  // display's 1280 or less.
  EXPECT_EQ(height, options.minimumHeight);
  EXPECT_LT(x, 1280);
  EXPECT_LT(y, 800);
}

// The application's window refuses to be smaller than its screens are laid
// out for: dragged smaller, asked for a smaller size, or remembered smaller.
TEST_F(WindowTest, TheApplicationsWindowRefusesToShrinkBelowItsSmallestSize) {
  // Starts from plain DesktopOptions, because the test options lower the minimum to suit small
  // windows. The two checks below pin the application's own limits, on which the later numbers
  // rest.
  engine::DesktopOptions options;
  options.rememberPlacement = false;
  options.audio = false;
  EXPECT_EQ(options.minimumWidth, 480);
  EXPECT_EQ(options.minimumHeight, 600);
  Open(options);
  int width = 0, height = 0;
  // Only the width is too small: 300 becomes 480 while 700 stays, so each side is limited on its
  // own.
  SDL_SetWindowSize(FrontEnd().GetWindow().Handle(), 300, 700);
  Frames(2);
  WindowSize(width, height);
  EXPECT_EQ(width, 480);
  EXPECT_EQ(height, 700);
  // One pixel short in height: 599 becomes 600, and the width of 900 is left alone.
  engine::Window::SetResolution(900, 599, FullScreenMode::Windowed);
  Frames(2);
  EXPECT_EQ(engine::Screen::Width(), 900);
  EXPECT_EQ(engine::Screen::Height(), 600);
  engine::Window::SetResolution(480, 600, FullScreenMode::Windowed);
  Frames(2);
  EXPECT_EQ(engine::Screen::Width(), 480) << "the smallest size itself is a size";
  EXPECT_EQ(engine::Screen::Height(), 600);

  options.rememberPlacement = true;
  // One side is too small and the other too large: 200 is raised to the minimum of 480, and 900 is
  // cut to the display's 800.
  engine::PlayerPrefs::SetInt(SdlWindow::kWidthKey, 200);
  engine::PlayerPrefs::SetInt(SdlWindow::kHeightKey, 900);
  Open(options);
  WindowSize(width, height);
  EXPECT_EQ(width, 480);
  EXPECT_EQ(height, 800) << "the display's height";
}

TEST_F(WindowTest, ClosingTheFrontEndGivesTheEngineBackItsHeadlessSeams) {
  Frames(1);
  // Called by hand to close the front-end inside the test. gtest calls it again after the body, so
  // it has to stand being run twice.
  TearDown();
  EXPECT_NE(engine::Window::Headless(), nullptr);
  EXPECT_FALSE(engine::ScreenCapture::IsAvailable());
  // The engine must still be able to run a frame with no window behind it.
  Frames(1);
}

}  // namespace
