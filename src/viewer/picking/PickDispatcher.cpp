/*
 * Routes a click's result to the first willing handler or to the selection.
 */
#include "viewer/picking/PickDispatcher.h"

namespace velmora {

void PickDispatcher::OnObjectPicked(const std::shared_ptr<engine::GameObject>& object) {
  // A destroyed object is dropped without a warning.
  if (!picking_->IsPickingEnabled() || !engine::IsAlive(object)) return;
  for (const auto& handler : handlers_) {
    if (handler->CanHandle(object)) {
      handler->Handle(object);
      return;
    }
  }
  // Reached only when every handler declined; the selection stays as it was.
  log_->Warning(std::string(kUnhandledPrefix) + object->GetName());
}

void PickDispatcher::OnNothingPicked() {
  if (picking_->IsPickingEnabled()) selection_->ClearSelection();
}

}  // namespace velmora
