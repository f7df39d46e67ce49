/*
 * Holds the undo stack and the two events that visibility code shares. RecordStep pushes a
 * snapshot without raising an event, so callers record first, change the flags, then notify.
 * UndoStep pops, restores and notifies by itself.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Container.h"
#include "scene/services/ISceneObjectRegistry.h"
#include "scene/visibility/ActiveStates.h"
#include "scene/visibility/IVisibilityChangeNotifier.h"

namespace velmora {

class VisibilityChangeNotifier : public IVisibilityChangeNotifier {
 public:
  using Deps = engine::Inject<ISceneObjectRegistry>;
  explicit VisibilityChangeNotifier(std::shared_ptr<ISceneObjectRegistry> objects) : objects_(std::move(objects)) {}

  engine::Event<>& VisibilityChanged() override { return visibilityChanged_; }
  engine::Event<>& StructuresShown() override { return structuresShown_; }
  void NotifyVisibilityChanged() override { visibilityChanged_.Invoke(); }
  void NotifyStructuresShown() override { structuresShown_.Invoke(); }
  int StepCount() const override { return static_cast<int>(steps_.size()); }
  void RecordStep() override;
  bool UndoStep() override;
  void ClearSteps() override { steps_.clear(); }

 private:
  std::shared_ptr<ISceneObjectRegistry> objects_;
  engine::Event<> visibilityChanged_;
  engine::Event<> structuresShown_;
  // Oldest first; the last element is the state that the next UndoStep puts back.
  std::vector<ActiveStates> steps_;
};

}  // namespace velmora
