#pragma once

#include <memory>
#include <vector>

#include "app/logging/ILogService.h"
#include "engine/core/Container.h"
#include "viewer/picking/IPickDispatcher.h"
#include "viewer/picking/IPickHandler.h"
#include "viewer/picking/IPickingSwitch.h"
#include "viewer/selection/ISelectionService.h"

namespace velmora {

// Offers a picked object to the pick handlers in binding order; the first
// that accepts it handles it. A miss clears the selection. Nothing happens
// while picking is switched off.
class PickDispatcher : public IPickDispatcher {
 public:
  static constexpr std::string_view kUnhandledPrefix = "No pick handler accepts ";

  using Deps = engine::Inject<ILogService, engine::InjectList<IPickHandler>, ISelectionService, IPickingSwitch>;
  PickDispatcher(std::shared_ptr<ILogService> log, std::vector<std::shared_ptr<IPickHandler>> handlers,
                 std::shared_ptr<ISelectionService> selection, std::shared_ptr<IPickingSwitch> picking)
      : log_(std::move(log)),
        handlers_(std::move(handlers)),
        selection_(std::move(selection)),
        picking_(std::move(picking)) {}

  void OnObjectPicked(const std::shared_ptr<engine::GameObject>& object) override;
  void OnNothingPicked() override;

 private:
  std::shared_ptr<ILogService> log_;
  std::vector<std::shared_ptr<IPickHandler>> handlers_;
  std::shared_ptr<ISelectionService> selection_;
  std::shared_ptr<IPickingSwitch> picking_;
};

}  // namespace velmora
