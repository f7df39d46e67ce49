#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"

namespace velmora {

// The one pivot object a pivot source made: each new one destroys the one
// before, and the last goes with its owner.
class OwnedPivotObject {
 public:
  explicit OwnedPivotObject(std::string_view name) : name_(name) {}
  OwnedPivotObject(const OwnedPivotObject&) = delete;
  OwnedPivotObject& operator=(const OwnedPivotObject&) = delete;
  ~OwnedPivotObject() { Release(); }

  // A new empty object at the position, in place of the previous one.
  std::shared_ptr<engine::Transform> Replace(engine::Vector3 position);
  // Destroys the current object, if any.
  void Release();

 private:
  std::string_view name_;
  std::shared_ptr<engine::Transform> current_;
};

}  // namespace velmora
