#pragma once

#include "engine/core/MonoBehaviour.h"

namespace engine::canvas {

// A canvas widget the user operates. It works only while it is interactable,
// active and enabled, and every canvas group above allows interaction.
class Selectable : public MonoBehaviour {
 public:
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  bool IsInteractable() const;
  // Interactable and active (what a press or a typed key needs).
  bool CanOperate() const { return IsActiveAndEnabled() && IsInteractable(); }

 private:
  bool interactable_ = true;
};

}  // namespace engine::canvas
