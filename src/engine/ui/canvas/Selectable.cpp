/*
 * Combines the widget's own flag with its canvas groups; without a game object the flag alone
 * decides.
 */
#include "engine/ui/canvas/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/canvas/CanvasGroup.h"

namespace engine::canvas {

bool Selectable::IsInteractable() const {
  if (!interactable_) return false;
  const GameObject* object = GameObjectPtr();
  return !object || CanvasGroup::AllowsInteraction(*object);
}

}  // namespace engine::canvas
