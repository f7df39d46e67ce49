/*
 * Handles picks of objects that carry a structure component, letting the hide-on-pick tracker go
 * first and falling back to selection.
 */
#pragma once

#include "engine/core/Container.h"
#include "scene/structures/StructureInfoComponent.h"
#include "viewer/picking/IPickHandler.h"
#include "viewer/picking/IRecentPickTracker.h"
#include "viewer/selection/ISelectionService.h"

namespace velmora {

// What an ordinary click on a structure does: hides it in the hide-on-pick
// mode, else selects it.
class StructurePickHandler : public IPickHandler {
 public:
  using Deps = engine::Inject<ISelectionService, IRecentPickTracker>;
  StructurePickHandler(std::shared_ptr<ISelectionService> selection, std::shared_ptr<IRecentPickTracker> tracker)
      : selection_(std::move(selection)), tracker_(std::move(tracker)) {}

  // Accepts every structure whatever its type, so a more specific handler has to be bound before
  // this one to get a turn.
  bool CanHandle(const std::shared_ptr<engine::GameObject>& object) override {
    return object && object->GetComponent<StructureComponent>() != nullptr;
  }
  void Handle(const std::shared_ptr<engine::GameObject>& object) override {
    // A refusal covers more than the mode being off: an object inactive in the hierarchy is also
    // not hidden, and is selected instead.
    if (!tracker_->TryHidePicked(object)) selection_->Select(object);
  }

 private:
  std::shared_ptr<ISelectionService> selection_;
  std::shared_ptr<IRecentPickTracker> tracker_;
};

}  // namespace velmora
