#pragma once

#include <memory>
#include <vector>

#include "engine/core/Container.h"
#include "engine/core/MonoBehaviour.h"
#include "scene/services/ICameraPivotSource.h"
#include "viewer/camera/ICameraPivotService.h"

namespace velmora {

// The object pivot of the orbit camera: an explicit pivot (a stored view's
// or a focused object's), else the pivot of the first source that is ready
// (the selection, the visible region, the region's anchors), else a fixed
// object at the origin.
class CameraPivotService : public engine::MonoBehaviour, public ICameraPivotService {
 public:
  using Interfaces = engine::Interfaces<ICameraPivotService>;
  using Deps = engine::Inject<engine::InjectList<ICameraPivotSource>>;
  void Construct(std::vector<std::shared_ptr<ICameraPivotSource>> sources) { sources_ = std::move(sources); }

  std::shared_ptr<engine::Transform> GetPivot() override;
  void SetPivot(std::shared_ptr<engine::Transform> pivot) override { explicitPivot_ = std::move(pivot); }
  void ResetPivot() override { explicitPivot_.reset(); }

  // The transform GetPivot last took from a source.
  std::shared_ptr<engine::Transform> CurrentPivot() const { return currentPivot_; }

 protected:
  void OnDestroy() override;

 private:
  std::vector<std::shared_ptr<ICameraPivotSource>> sources_;
  std::shared_ptr<engine::Transform> explicitPivot_;
  std::shared_ptr<engine::Transform> currentPivot_;
  std::shared_ptr<engine::Transform> fallbackPivot_;
};

}  // namespace velmora
