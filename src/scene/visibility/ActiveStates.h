#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"

namespace velmora {

// The own active flags of a set of objects at one moment.
class ActiveStates {
 public:
  static ActiveStates Capture(const std::vector<std::shared_ptr<engine::GameObject>>& objects);
  // Gives every object that still exists its captured flag where it differs.
  void Restore() const;
  std::size_t Count() const { return states_.size(); }

 private:
  std::vector<std::pair<std::weak_ptr<engine::GameObject>, bool>> states_;
};

}  // namespace velmora
