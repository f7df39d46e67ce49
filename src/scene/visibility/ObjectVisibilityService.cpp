/*
 * Changes own active flags and announces the result; hiding records an undo step, showing
 * everything does not.
 */
#include "scene/visibility/ObjectVisibilityService.h"

namespace velmora {

void ObjectVisibilityService::Hide(const std::shared_ptr<engine::GameObject>& object) {
  Hide(std::vector<std::shared_ptr<engine::GameObject>>{object});
}

void ObjectVisibilityService::Hide(const std::vector<std::shared_ptr<engine::GameObject>>& objects) {
  bool any = false;
  // Without a live object that is still active nothing would change, so no step is recorded and no
  // event raised.
  for (const auto& object : objects) any = any || (engine::IsAlive(object) && object->ActiveSelf());
  if (!any) return;
  // The step captures the current flags, so it must come before SetActive.
  notifier_->RecordStep();
  for (const auto& object : objects) {
    if (engine::IsAlive(object)) object->SetActive(false);
  }
  notifier_->NotifyVisibilityChanged();
}

void ObjectVisibilityService::ShowAll() {
  for (const auto& object : objects_->AllStructures()) {
    if (engine::IsAlive(object) && !object->ActiveSelf()) object->SetActive(true);
  }
  notifier_->NotifyVisibilityChanged();
}

}  // namespace velmora
