#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "root/StandaloneViewerInstaller.h"
#include "root/StartupLoader.h"
#include "engine/core/Container.h"
#include "engine/scene/Camera.h"

namespace velmora {

// The stand-alone viewer's scene as the engine loads it: the main camera,
// the viewer's input, camera, pivot and picking components, the region
// anchors, the model root and the object that carries the composition root
// and the start-up loader. Loading it builds the objects on the current
// runtime, installs the bindings and makes the start-up objects; the
// loader starts with the next frame. The container lives as long as this
// object, which must go before the runtime does.
class StandaloneViewerScene {
 public:
  // A blank start id lets the loader choose the built-in content.
  static std::unique_ptr<StandaloneViewerScene> Load(std::string startContentId = {});
  ~StandaloneViewerScene();
  StandaloneViewerScene(const StandaloneViewerScene&) = delete;
  StandaloneViewerScene& operator=(const StandaloneViewerScene&) = delete;

  engine::Container& Container() { return container_; }
  const std::shared_ptr<StartupLoader>& Loader() const { return loader_; }
  const std::shared_ptr<engine::Camera>& Camera() const { return camera_; }
  // Whether the main viewer is the open screen and shown.
  bool IsMainViewerShown();
  // The structures of the loaded model.
  std::size_t LoadedStructureCount();

 private:
  StandaloneViewerScene() = default;

  engine::Container container_;
  std::shared_ptr<StartupLoader> loader_;
  std::shared_ptr<engine::Camera> camera_;
};

}  // namespace velmora
