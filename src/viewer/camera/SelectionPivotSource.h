#pragma once

#include <memory>

#include "engine/core/Container.h"
#include "scene/services/ICameraPivotSource.h"
#include "viewer/camera/OwnedPivotObject.h"
#include "viewer/selection/ISelectedSet.h"

namespace velmora {

// A pivot source: while something is selected, the centre of the last
// selected structure's renderers (its pins and labels left out).
class SelectionPivotSource : public ICameraPivotSource {
 public:
  using Deps = engine::Inject<ISelectedSet>;
  explicit SelectionPivotSource(std::shared_ptr<ISelectedSet> selectedSet) : selectedSet_(std::move(selectedSet)) {}

  bool IsReady() override { return !selectedSet_->Items().empty(); }
  std::shared_ptr<engine::Transform> Pivot() override;

 private:
  std::shared_ptr<ISelectedSet> selectedSet_;
  OwnedPivotObject pivot_{"SelectionPivot"};
};

}  // namespace velmora
