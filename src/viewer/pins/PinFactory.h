#pragma once

#include <memory>

#include "engine/scene/Prefab.h"
#include "viewer/pins/IPinFactory.h"

namespace velmora {

// Copies the pin prefab (the built-in pin unless another is given) under the
// structure at the placement's local position and rotation, and styles it.
class PinFactory : public IPinFactory {
 public:
  PinFactory();
  explicit PinFactory(std::shared_ptr<engine::Prefab> prefab) : prefab_(std::move(prefab)) {}

  std::shared_ptr<engine::GameObject> Create(const PlacementRecord& record, engine::Transform& parent) override;

 private:
  std::shared_ptr<engine::Prefab> prefab_;
};

}  // namespace velmora
