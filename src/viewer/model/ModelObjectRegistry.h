#pragma once

#include <memory>
#include <vector>

#include "engine/core/Container.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "scene/services/ILoadedObjectsRegistrar.h"
#include "scene/services/ISceneObjectRegistry.h"

namespace velmora {

// The objects of the loaded model: the structures a model load registered,
// directly under the scene's model root. Registering a new model destroys
// whatever else is left under the root (the previous model's structures).
class ModelObjectRegistry : public ISceneObjectRegistry, public ILoadedObjectsRegistrar {
 public:
  using Interfaces = engine::Interfaces<ISceneObjectRegistry, ILoadedObjectsRegistrar>;
  // The model root is the scene's (bound under the model-root id).
  using Deps = engine::Inject<engine::InjectId<engine::Transform, "ModelRoot">>;
  explicit ModelObjectRegistry(std::shared_ptr<engine::Transform> modelRoot) : root_(std::move(modelRoot)) {}

  std::vector<std::shared_ptr<engine::GameObject>> AllStructures() override { return structures_; }
  std::shared_ptr<engine::GameObject> ModelRoot() override;
  void Register(const std::vector<std::shared_ptr<engine::GameObject>>& objects) override;

  // The transform new structures go under.
  const std::shared_ptr<engine::Transform>& RootTransform() const { return root_; }

 private:
  std::shared_ptr<engine::Transform> root_;
  std::vector<std::shared_ptr<engine::GameObject>> structures_;
};

}  // namespace velmora
