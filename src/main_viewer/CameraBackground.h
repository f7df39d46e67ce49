#pragma once

#include <memory>

#include "engine/core/Color.h"

namespace engine {
class Camera;
}

namespace velmora {

// The 3D view's background follows the theme while the viewer is shown: the
// camera's own clear settings are kept at the first change and given back
// when the viewer hides, unless a screen over it has set its own since.
class CameraBackground {
 public:
  static constexpr engine::Color kDark{0x11 / 255.0f, 0x11 / 255.0f, 0x11 / 255.0f, 1};
  static constexpr engine::Color kLight{0.9607843f, 0.9686275f, 0.9843137f, 1};

  void Apply(const std::shared_ptr<engine::Camera>& camera, bool dark);
  void Restore(const std::shared_ptr<engine::Camera>& camera);

 private:
  engine::Color savedBackground_;
  int savedClearFlags_ = 0;
  bool saved_ = false;
};

}  // namespace velmora
