#pragma once

#include <memory>

#include "engine/core/Container.h"
#include "engine/scene/Camera.h"
#include "scene/regions/IRegionKeyState.h"
#include "scene/regions/RegionAnchorRegistry.h"
#include "scene/services/ICameraPivotSource.h"

namespace velmora {

// A camera pivot source: while the current region has anchors, the anchor
// nearest to the centre of the view (the smallest angle to the camera's
// central ray; the earlier anchor on a tie).
class RegionAnchorPivotSource : public ICameraPivotSource {
 public:
  using Deps = engine::Inject<RegionAnchorRegistry, engine::Camera, IRegionKeyState>;
  RegionAnchorPivotSource(std::shared_ptr<RegionAnchorRegistry> registry, std::shared_ptr<engine::Camera> camera,
                          std::shared_ptr<IRegionKeyState> keyState);

  bool IsReady() override;
  std::shared_ptr<engine::Transform> Pivot() override;

 private:
  std::vector<std::shared_ptr<engine::Transform>> CurrentAnchors();

  std::shared_ptr<RegionAnchorRegistry> registry_;
  std::shared_ptr<engine::Camera> camera_;
  std::shared_ptr<IRegionKeyState> keyState_;
};

}  // namespace velmora
