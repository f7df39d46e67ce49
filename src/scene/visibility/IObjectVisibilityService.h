#pragma once

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"

namespace velmora {

// Hides and shows structure objects; every change is announced through the
// visibility change notifier.
class IObjectVisibilityService {
 public:
  virtual ~IObjectVisibilityService() = default;
  // Hides an object (a step that can be undone).
  virtual void Hide(const std::shared_ptr<engine::GameObject>& object) = 0;
  virtual void Hide(const std::vector<std::shared_ptr<engine::GameObject>>& objects) = 0;
  // Shows every structure of the loaded model.
  virtual void ShowAll() = 0;
};

}  // namespace velmora
