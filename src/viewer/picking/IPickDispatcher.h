#pragma once

#include <memory>

#include "engine/core/GameObject.h"

namespace velmora {

// Where the tap picker sends what a click hit.
class IPickDispatcher {
 public:
  virtual ~IPickDispatcher() = default;
  virtual void OnObjectPicked(const std::shared_ptr<engine::GameObject>& object) = 0;
  // A click that hit nothing: clears the selection.
  virtual void OnNothingPicked() = 0;
};

}  // namespace velmora
