#pragma once

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace velmora {

// How the parts of the model that are not isolated look (owned by the 3D
// viewer: the hidden mode is 0, the transparent mode 1).
class IDisplayMode {
 public:
  virtual ~IDisplayMode() = default;

  virtual int Mode() const = 0;
  // Takes the look over the root's direct children except the kept ones.
  virtual void Apply(engine::Transform& root, const std::vector<std::shared_ptr<engine::GameObject>>& kept) = 0;
  // Undoes everything this mode changed.
  virtual void Restore(engine::Transform* root) = 0;
};

}  // namespace velmora
