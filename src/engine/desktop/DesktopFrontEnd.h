#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/desktop/DesktopOptions.h"
#include "engine/desktop/GlFrameTarget.h"
#include "engine/desktop/SceneRenderer.h"

namespace engine {

class SdlAudioOutput;
class SdlInputBackend;
class SdlWindow;

// The desktop front-end: a real window that shows the engine's frame. Open
// it once the runtime exists and close it (destroy it) before the runtime
// ends. While open it is the engine's
//  - window backend (Window: minimise, full-screen toggle; closing the
//    window quits the application),
//  - input backend (Input: mouse, wheel, keys, touches from SDL's events),
//  - screen capture backend (ScreenCapture reads the frame drawn last),
//  - audio output (AudioSystem: sources mixed to the sound device),
// and it draws every frame in the runtime's Render phase into an off-screen
// frame, which the EndOfFrame phase copies to the window and presents. On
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
  // Null when sound is off (options.audio false).
  const SdlAudioOutput* GetAudio() const { return audio_.get(); }
  // Wall-clock seconds the last frame's drawing took (CPU side, until the
  // driver accepted the commands).
  double LastDrawSeconds() const { return lastDrawSeconds_; }

  // Draws the frame now (what the Render phase does).
  void DrawFrame();
  // Copies the frame to the window and presents it (the EndOfFrame phase).
  void Present();

 private:
  DesktopFrontEnd() = default;

  DesktopOptions options_;
  std::shared_ptr<SdlWindow> window_;
  std::shared_ptr<SdlInputBackend> input_;
  std::shared_ptr<SdlAudioOutput> audio_;
  std::shared_ptr<GlFrameTarget> frame_;
  SceneRenderer scene_;
  EventToken renderHook_{};
  EventToken presentHook_{};
  bool hooked_ = false;
  double lastDrawSeconds_ = 0.0;
  std::chrono::steady_clock::time_point lastPresent_{};
};

}  // namespace engine
