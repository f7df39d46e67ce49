#pragma once

#include <memory>

#include "engine/core/GameObject.h"

namespace velmora {

// Decides what picking an object means. The dispatcher asks its handlers in
// binding order; the first that can handle the object handles it.
class IPickHandler {
 public:
  virtual ~IPickHandler() = default;
  virtual bool CanHandle(const std::shared_ptr<engine::GameObject>& object) = 0;
  virtual void Handle(const std::shared_ptr<engine::GameObject>& object) = 0;
};

}  // namespace velmora
