#pragma once

#include "engine/core/MonoBehaviour.h"

namespace engine {
class GameObject;
}

namespace engine::canvas {

// Fades and gates a branch of canvas widgets: its alpha multiplies the
// branch's opacity, interactable off makes every selectable below
// non-interactable, blocks-raycasts off lets pointers through. Groups above
// count too unless IgnoreParentGroups is set. A disabled group has no effect.
class CanvasGroup : public Behaviour {
 public:
  float Alpha() const { return alpha_; }
  void SetAlpha(float alpha);
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  bool BlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
  bool IgnoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool ignore) { ignoreParentGroups_ = ignore; }

  // The product of the alphas of the enabled groups on the object and above it.
  static float EffectiveAlpha(const GameObject& object);
  // Whether the groups on the object and above it let its selectables work.
  static bool AllowsInteraction(const GameObject& object);
  static bool AllowsRaycasts(const GameObject& object);

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine::canvas
