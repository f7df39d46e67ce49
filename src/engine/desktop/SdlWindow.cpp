/*
 * Opens the SDL window with its OpenGL context and keeps the engine's Screen and the stored
 * placement in step with it. Open starts video, picks a placement, then creates the window and its
 * context, which the first SyncScreen relies on. Later changes come through SetResolution or
 * HandleWindowEvent and end in SyncScreen, while RecordPlacement writes the four preferences that
 * RestorePlacement reads at the next opening. Placement and minimum sizes are in window
 * coordinates, Screen and pointer positions in drawable pixels; PixelScale links the two.
 */
#include "engine/desktop/SdlWindow.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/desktop/SdlLibrary.h"

namespace engine {

namespace {

bool Intersects(const SDL_Rect& a, const SDL_Rect& b) { return Sdl().HasIntersection(&a, &b) == SDL_TRUE; }

// Where a remembered window may go: a position that keeps some of it on a
// display, and a size that fits the usable area of that display.
struct Placement {
  int x = SDL_WINDOWPOS_CENTERED;
  int y = SDL_WINDOWPOS_CENTERED;
  int width = 0;
  int height = 0;
};

// Asks SDL about the displays, so video must be up before this runs.
Placement RestorePlacement(const DesktopOptions& options) {
  Placement placement{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height};
  // Runtime is checked before the preferences are touched, as in RecordPlacement. A size counts as
  // remembered only when both its keys exist; the position is judged separately below.
  bool remembered = options.rememberPlacement && Runtime::HasCurrent() && PlayerPrefs::HasKey(SdlWindow::kWidthKey) &&
                    PlayerPrefs::HasKey(SdlWindow::kHeightKey);
  if (remembered) {
    placement.width = PlayerPrefs::GetInt(SdlWindow::kWidthKey, options.width);
    placement.height = PlayerPrefs::GetInt(SdlWindow::kHeightKey, options.height);
  }
  placement.width = std::max(placement.width, options.minimumWidth);
  placement.height = std::max(placement.height, options.minimumHeight);
  // Display 0 sets the size limit when no saved position is usable.
  int display = 0;
  if (remembered && PlayerPrefs::HasKey(SdlWindow::kXKey) && PlayerPrefs::HasKey(SdlWindow::kYKey)) {
    SDL_Rect wanted{PlayerPrefs::GetInt(SdlWindow::kXKey), PlayerPrefs::GetInt(SdlWindow::kYKey), placement.width,
                    placement.height};
    for (int i = 0; i < Sdl().GetNumVideoDisplays(); ++i) {
      SDL_Rect bounds;
      // Any overlap is enough. With a single display 1920 wide at x 0, a saved x of 1800 is kept,
      // while 2000 misses it and the window stays centred.
      if (Sdl().GetDisplayBounds(i, &bounds) == 0 && Intersects(bounds, wanted)) {
        placement.x = wanted.x;
        placement.y = wanted.y;
        display = i;
        break;
      }
    }
  }
  SDL_Rect usable;
  if (Sdl().GetDisplayUsableBounds(display, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    // The minimum wins over the usable area: a saved width of 2560 on 1920 usable becomes 1920,
    // but with a minimum of 2000 it becomes 2000.
    placement.width = std::min(placement.width, std::max(usable.w, options.minimumWidth));
    placement.height = std::min(placement.height, std::max(usable.h, options.minimumHeight));
  }
  return placement;
}

}  // namespace

std::shared_ptr<SdlWindow> SdlWindow::Open(const DesktopOptions& options, std::string& error) {
  // SDL's video system stays up until the process ends once it started:
  // shutting it down unloads the window system's and the GL driver's
  // libraries while memory they keep is still theirs, and a window opened
  // again later would load them all again.
  static bool videoReady = false;
  if (!videoReady) {
    if (!SdlLibrary::Load(error)) return nullptr;
    if (Sdl().InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("The window system is not available: ") + Sdl().GetError();
      return nullptr;
    }
    // Set only after both steps succeed, so a failed opening can be tried again.
    videoReady = true;
  }
  std::shared_ptr<SdlWindow> window(new SdlWindow());
  window->remember_ = options.rememberPlacement;
  window->minimumWidth_ = std::max(1, options.minimumWidth);
  window->minimumHeight_ = std::max(1, options.minimumHeight);
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // either.
  Sdl().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  Sdl().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  Sdl().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  Sdl().GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The frame is drawn straight into the window's back buffer.
  Sdl().GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Sdl().GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

  Placement placement = RestorePlacement(options);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  window->window_ =
      Sdl().CreateWindow(options.title.c_str(), placement.x, placement.y, placement.width, placement.height, flags);
  if (!window->window_) {
    error = std::string("The window could not be opened: ") + Sdl().GetError();
    return nullptr;
  }
  Sdl().SetWindowMinimumSize(window->window_, window->minimumWidth_, window->minimumHeight_);
  window->context_ = Sdl().GL_CreateContext(window->window_);
  // Returning here drops the last reference, and the destructor then destroys the window that was
  // already created.
  if (!window->context_) {
    error = std::string("OpenGL 3.3 is not available: ") + Sdl().GetError();
    return nullptr;
  }
  Sdl().GL_MakeCurrent(window->window_, window->context_);
  // The swap interval belongs to the current context, hence the call after GL_MakeCurrent. vsync_
  // records what the driver accepted, not what was asked for.
  window->vsync_ = options.vsync && Sdl().GL_SetSwapInterval(1) == 0;
  if (!options.vsync) Sdl().GL_SetSwapInterval(0);
  Screen::SetFullScreen(false);
  window->SyncScreen();
  window->RecordPlacement();
  return window;
}

// Either handle can be null after a failed Open. The context goes first, while its window still
// exists.
SdlWindow::~SdlWindow() {
  if (context_) Sdl().GL_DeleteContext(context_);
  if (window_) Sdl().DestroyWindow(window_);
}

void SdlWindow::Minimize() { Sdl().MinimizeWindow(window_); }

FullScreenMode SdlWindow::Mode() const {
  Uint32 flags = Sdl().GetWindowFlags(window_);
  // The desktop flag contains the plain full-screen bit, so it is compared as a whole and tested
  // first; otherwise a desktop full-screen window would be reported as exclusive.
  if ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP) return FullScreenMode::FullScreenWindow;
  if (flags & SDL_WINDOW_FULLSCREEN) return FullScreenMode::ExclusiveFullScreen;
  if (flags & SDL_WINDOW_MAXIMIZED) return FullScreenMode::MaximizedWindow;
  return FullScreenMode::Windowed;
}

Resolution SdlWindow::DisplayResolution() const {
  SDL_DisplayMode mode;
  // SDL gives a negative index on failure, which becomes display 0 here and in the other display
  // queries.
  int display = std::max(0, Sdl().GetWindowDisplayIndex(window_));
  if (Sdl().GetDesktopDisplayMode(display, &mode) != 0) return {DrawableWidth(), DrawableHeight()};
  return {mode.w, mode.h};
}

// Width and height matter only for the windowed and exclusive modes; the other two take their size
// from the display.
void SdlWindow::SetResolution(int width, int height, FullScreenMode mode) {
  width = std::max(width, minimumWidth_);
  height = std::max(height, minimumHeight_);
  switch (mode) {
    case FullScreenMode::Windowed:
      Sdl().SetWindowFullscreen(window_, 0);
      // Leaving full screen can bring back a maximised window, so the flags are read after that
      // step and the window is restored before it gets its size.
      if (Sdl().GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) Sdl().RestoreWindow(window_);
      Sdl().SetWindowSize(window_, width, height);
      break;
    case FullScreenMode::MaximizedWindow:
      Sdl().SetWindowFullscreen(window_, 0);
      Sdl().MaximizeWindow(window_);
      break;
    case FullScreenMode::FullScreenWindow:
      Sdl().SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
      break;
    case FullScreenMode::ExclusiveFullScreen: {
      SDL_DisplayMode wanted{}, closest{};
      wanted.w = width;
      wanted.h = height;
      int display = std::max(0, Sdl().GetWindowDisplayIndex(window_));
      // Without a mode large enough for the request, SDL returns null and the window keeps the
      // display mode it had.
      if (Sdl().GetClosestDisplayMode(display, &wanted, &closest)) Sdl().SetWindowDisplayMode(window_, &closest);
      if (Sdl().SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) != 0) {
        Debug::LogWarning(std::string("Exclusive full screen refused (") + Sdl().GetError() +
                          "); using a full-screen window.");
        Sdl().SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
      }
      break;
    }
  }
  // This follows the requested mode, so falling back from exclusive to desktop full screen leaves
  // the flag true.
  Screen::SetFullScreen(mode == FullScreenMode::FullScreenWindow || mode == FullScreenMode::ExclusiveFullScreen);
  SyncScreen();
}

int SdlWindow::DrawableWidth() const {
  int w = 0, h = 0;
  Sdl().GL_GetDrawableSize(window_, &w, &h);
  // At least 1, so that Screen never receives a zero size from here.
  return std::max(1, w);
}

int SdlWindow::DrawableHeight() const {
  int w = 0, h = 0;
  Sdl().GL_GetDrawableSize(window_, &w, &h);
  return std::max(1, h);
}

float SdlWindow::PixelScale() const {
  int w = 0, h = 0;
  Sdl().GetWindowSize(window_, &w, &h);
  // A drawable 1600 wide in a window 800 wide gives 2. A zero window width would divide by zero,
  // so it gives 1.
  return w > 0 ? static_cast<float>(DrawableWidth()) / static_cast<float>(w) : 1.0f;
}

Vector2 SdlWindow::ToScreen(float x, float y) const {
  float scale = PixelScale();
  // Flips y onto pixel rows 0 to height - 1. At scale 2 and drawable height 1200, y 10 becomes
  // 1200 - 1 - 20 = 1179.
  return {x * scale, static_cast<float>(DrawableHeight()) - 1.0f - y * scale};
}

void SdlWindow::Swap() { Sdl().GL_SwapWindow(window_); }

int SdlWindow::RefreshRate() const {
  SDL_DisplayMode mode;
  int display = std::max(0, Sdl().GetWindowDisplayIndex(window_));
  if (Sdl().GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 60;
}

void SdlWindow::HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    // One resize can raise both events; handling it twice just stores the same values again.
    case SDL_WINDOWEVENT_RESIZED:
      SyncScreen();
      RecordPlacement();
      break;
    case SDL_WINDOWEVENT_MOVED:
      RecordPlacement();
      break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      // Another display can have another DPI or pixel scale even when the window's size stays the
      // same.
      SyncScreen();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      if (Runtime::HasCurrent()) Runtime::Current().SetApplicationFocus(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (Runtime::HasCurrent()) Runtime::Current().SetApplicationFocus(false);
      break;
    default: break;
  }
}

void SdlWindow::SyncScreen() {
  Screen::SetSize(DrawableWidth(), DrawableHeight());
  float dpi = 0.0f;
  int display = std::max(0, Sdl().GetWindowDisplayIndex(window_));
  // The negated test also catches NaN. The fallback at scale 2 is 192.
  if (Sdl().GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || !(dpi > 0.0f)) dpi = 96.0f * PixelScale();
  Screen::SetDpi(dpi);
}

void SdlWindow::RecordPlacement() {
  if (!remember_ || !Runtime::HasCurrent()) return;
  Uint32 flags = Sdl().GetWindowFlags(window_);
  // The stored values stay those of the last normal window, so a full-screen or maximised size is
  // not restored as a windowed one. The full-screen bit covers both full-screen modes.
  if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
  int x = 0, y = 0, w = 0, h = 0;
  Sdl().GetWindowPosition(window_, &x, &y);
  Sdl().GetWindowSize(window_, &w, &h);
  if (w < minimumWidth_ || h < minimumHeight_) return;
  PlayerPrefs::SetInt(kXKey, x);
  PlayerPrefs::SetInt(kYKey, y);
  PlayerPrefs::SetInt(kWidthKey, w);
  PlayerPrefs::SetInt(kHeightKey, h);
}

}  // namespace engine
