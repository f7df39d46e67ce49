#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/scene/Camera.h"

namespace velmora {

// The objects both scenes of the application share: the main camera in front
// of the body, the viewer's input, camera, pivot and picking components, the
// region anchors and the model root.
struct ViewerSceneObjects {
  std::shared_ptr<engine::Camera> camera;
  std::shared_ptr<engine::GameObject> model;

  static ViewerSceneObjects Create();
};

}  // namespace velmora
