#pragma once

#include <memory>

#include "scene/services/IFocusService.h"
#include "scene/services/IMaterialVariantService.h"

namespace velmora {

// One service group of the scene facade: framing structures and making them stand out.
class IFocusGroup {
 public:
  virtual ~IFocusGroup() = default;

  // Frames structures with the camera.
  virtual const std::shared_ptr<IFocusService>& Focus() const = 0;
  // Highlight materials.
  virtual const std::shared_ptr<IMaterialVariantService>& MaterialVariants() const = 0;
};

}  // namespace velmora
