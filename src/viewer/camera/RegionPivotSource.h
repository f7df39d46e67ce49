#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Container.h"
#include "engine/scene/Camera.h"
#include "scene/regions/IRegionKeyState.h"
#include "scene/services/ICameraPivotSource.h"
#include "viewer/camera/OwnedPivotObject.h"

namespace velmora {

// A pivot source for content that shows whole regions: the centre of what
// the camera sees (the renderers inside its view that are drawn).
class RegionPivotSource : public ICameraPivotSource {
 public:
  // Content ids holding this word (any letter case) show regions.
  static constexpr std::string_view kRegionWord = "region";
  // Content that is seen as a whole although its id names no region.
  static constexpr std::string_view kWholeBodyContentIds[] = {"skin_body", "fascia_body"};

  using Deps = engine::Inject<IRegionKeyState, engine::Camera>;
  RegionPivotSource(std::shared_ptr<IRegionKeyState> keyState, std::shared_ptr<engine::Camera> camera)
      : keyState_(std::move(keyState)), camera_(std::move(camera)) {}

  bool IsReady() override;
  std::shared_ptr<engine::Transform> Pivot() override;

 private:
  std::shared_ptr<IRegionKeyState> keyState_;
  std::shared_ptr<engine::Camera> camera_;
  OwnedPivotObject pivot_{"RegionPivot"};
};

}  // namespace velmora
