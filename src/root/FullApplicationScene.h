#pragma once

#include <memory>
#include <string>

#include "engine/core/Container.h"
#include "engine/scene/Camera.h"
#include "root/AppInstaller.h"
#include "root/AppLauncher.h"

namespace velmora {

// The full application's main scene as the engine loads it: the objects the
// viewer shares with the stand-alone scene, the template audio source, and
// the object that carries the composition root and the launcher. Loading it
// builds the objects on the current runtime, installs the bindings and makes
// the start-up objects; the launch starts with the next frame. This object
// must go before the runtime does; its container stays until the runtime
// quits, so that requests the runtime aborts then end into live services.
class FullApplicationScene {
 public:
  static std::unique_ptr<FullApplicationScene> Load();
  ~FullApplicationScene();
  FullApplicationScene(const FullApplicationScene&) = delete;
  FullApplicationScene& operator=(const FullApplicationScene&) = delete;

  engine::Container& Container() { return *container_; }
  const std::shared_ptr<AppLauncher>& Launcher() const { return launcher_; }
  const std::shared_ptr<engine::Camera>& Camera() const { return camera_; }
  // The registration name of the screen on top of the history when it is
  // shown; empty otherwise.
  std::string ShownScreenName();

 private:
  FullApplicationScene() = default;

  std::unique_ptr<engine::Container> container_ = std::make_unique<engine::Container>();
  std::shared_ptr<AppLauncher> launcher_;
  std::shared_ptr<engine::Camera> camera_;
};

}  // namespace velmora
