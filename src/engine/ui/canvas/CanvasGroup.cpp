#include "engine/ui/canvas/CanvasGroup.h"

#include <algorithm>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine::canvas {

namespace {

// Calls visit for every enabled group from the object upwards until one
// ignores its parents (or visit answers false).
void ForEachGroup(const GameObject& object, const std::function<bool(const CanvasGroup&)>& visit) {
  for (const GameObject* current = &object; current;) {
    for (const auto& group : current->GetComponents<CanvasGroup>()) {
      if (!group->IsEnabled()) continue;
      if (!visit(*group) || group->IgnoreParentGroups()) return;
    }
    Transform* parent = current->transform().ParentPtr();
    current = parent ? parent->GameObjectPtr() : nullptr;
  }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
  float alpha = 1.0f;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    alpha *= g.Alpha();
    return true;
  });
  return alpha;
}

namespace {
// Every group up the chain has the flag.
bool AllGroups(const GameObject& object, bool (CanvasGroup::*flag)() const) {
  bool allowed = true;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    allowed = (g.*flag)();
    return allowed;
  });
  return allowed;
}
}  // namespace

bool CanvasGroup::AllowsInteraction(const GameObject& object) { return AllGroups(object, &CanvasGroup::Interactable); }

bool CanvasGroup::AllowsRaycasts(const GameObject& object) { return AllGroups(object, &CanvasGroup::BlocksRaycasts); }

}  // namespace engine::canvas
