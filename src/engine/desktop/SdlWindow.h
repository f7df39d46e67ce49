#pragma once

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "engine/core/Vector2.h"
#include "engine/core/Window.h"
#include "engine/desktop/DesktopOptions.h"
#include "engine/desktop/SdlLibrary.h"

namespace engine {

// The application window: an SDL window with an OpenGL 3.3 core context,
// and the engine's window backend (minimise, display resolution, windowed
// and full-screen sizes). It keeps engine::Screen's size, DPI and
// full-screen flag in step with the drawable area, and, when asked to,
// restores its size and position from the preferences and records them
// there as they change (keys engine.window.*; only while windowed).
class SdlWindow final : public IWindowBackend {
 public:
  static constexpr const char* kWidthKey = "engine.window.width";
  static constexpr const char* kHeightKey = "engine.window.height";
  static constexpr const char* kXKey = "engine.window.x";
  static constexpr const char* kYKey = "engine.window.y";

  // Initialises SDL's video, opens the window and its context (current on
  // this thread). Null with the reason in `error` when that fails.
  static std::shared_ptr<SdlWindow> Open(const DesktopOptions& options, std::string& error);
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;
  ~SdlWindow() override;

  // --- IWindowBackend ---
  void Minimize() override;
  FullScreenMode Mode() const override;
  Resolution DisplayResolution() const override;
  void SetResolution(int width, int height, FullScreenMode mode) override;

  SDL_Window* Handle() const { return window_; }
  Uint32 Id() const { return Sdl().GetWindowID(window_); }
  int DrawableWidth() const;
  int DrawableHeight() const;
  // Drawable pixels per window coordinate (above 1 on high-density displays).
  float PixelScale() const;
  // A point in SDL's window coordinates (from the top-left) as an engine
  // screen position: drawable pixels from the bottom-left.
  Vector2 ToScreen(float x, float y) const;
  // Presents the drawn frame.
  void Swap();
  // Whether presenting waits for the display (a swap interval was accepted).
  bool HasVsync() const { return vsync_; }
  // The display's refresh rate (60 when it does not say).
  int RefreshRate() const;

  // A window event for this window: size changes update the Screen, moves
  // and resizes are recorded, focus goes to the runtime.
  void HandleWindowEvent(const SDL_WindowEvent& event);
  // Sets engine::Screen from the drawable size and the display's DPI.
  void SyncScreen();

 private:
  SdlWindow() = default;
  void RecordPlacement();

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool remember_ = false;
  int minimumWidth_ = 1;
  int minimumHeight_ = 1;
  bool vsync_ = false;
};

}  // namespace engine
