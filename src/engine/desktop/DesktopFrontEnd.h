#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/desktop/DesktopOptions.h"
#include "engine/desktop/FontAtlas.h"
#include "engine/desktop/GlFrameTarget.h"
#include "engine/desktop/SceneRenderer.h"
#include "engine/desktop/UiRenderer.h"

namespace engine {

class FontTextMeasurer;
class SdlAudioOutput;
class SdlInputBackend;
class SdlWindow;
class UiEventRouter;

// The desktop front-end: a real window that shows the engine's frame. Open
// it once the runtime exists and close it (destroy it) before the runtime
// ends. While open it is the engine's
//  - window backend (Window: minimise, full-screen toggle; closing the
//    window quits the application),
//  - input backend (Input: mouse, wheel, keys, touches from SDL's events),
//  - screen capture backend (ScreenCapture reads the frame drawn last),
//  - audio output (AudioSystem: sources mixed to the sound device),
// and it draws every frame in the runtime's Render phase into the window's
// back buffer (the cameras' 3D view, then the UI panels over it), which the
// EndOfFrame phase presents. It gives every UI panel
// a text measurer over the window's font (before the panels' layout in the
// PreRender phase) and routes SDL's pointer, key and text events to the
// panels as well as to the engine's input. On
// the real clock presenting waits for the display (vertical sync) or, where
// the display does not pace it, holds the loop to the display's refresh rate.
class DesktopFrontEnd {
 public:
  // Null with the reason in `error` when there is no display or no OpenGL 3.3.
  static std::unique_ptr<DesktopFrontEnd> Open(const DesktopOptions& options, std::string& error);
  DesktopFrontEnd(const DesktopFrontEnd&) = delete;
  DesktopFrontEnd& operator=(const DesktopFrontEnd&) = delete;
  ~DesktopFrontEnd();

  SdlWindow& GetWindow() { return *window_; }
  SdlInputBackend& GetInput() { return *input_; }
  const SceneRenderer& GetSceneRenderer() const { return scene_; }
  const UiRenderer& GetUiRenderer() const { return ui_; }
  FontAtlas& GetFont() { return *font_; }
  // Null when sound is off (options.audio false).
  const SdlAudioOutput* GetAudio() const { return audio_.get(); }
  // Wall-clock seconds the last frame's drawing took (CPU side, until the
  // driver accepted the commands).
  double LastDrawSeconds() const { return lastDrawSeconds_; }

  // Draws the frame now (what the Render phase does).
  void DrawFrame();
  // Presents the frame (the EndOfFrame phase).
  void Present();

 private:
  DesktopFrontEnd() = default;
  // The 3D view and the UI panels into the bound frame buffer.
  void DrawInto(int width, int height);
  // Gives panels that measure with another measurer the window's.
  void MeasureWithFont();

  DesktopOptions options_;
  std::shared_ptr<SdlWindow> window_;
  std::shared_ptr<SdlInputBackend> input_;
  std::shared_ptr<SdlAudioOutput> audio_;
  std::shared_ptr<GlFrameTarget> frame_;
  SceneRenderer scene_;
  std::unique_ptr<FontAtlas> font_;
  std::shared_ptr<FontTextMeasurer> measurer_;
  std::shared_ptr<UiEventRouter> router_;
  UiRenderer ui_;
  EventToken measureHook_{};
  EventToken renderHook_{};
  EventToken presentHook_{};
  bool hooked_ = false;
  double lastDrawSeconds_ = 0.0;
  std::chrono::steady_clock::time_point lastPresent_{};
};

}  // namespace engine
