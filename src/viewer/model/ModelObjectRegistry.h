#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Container.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "scene/regions/IRegionKeyState.h"
#include "scene/services/ILoadedObjectsRegistrar.h"
#include "scene/services/ISceneObjectRegistry.h"

namespace velmora {

// The objects of the loaded model: the structures a model load registered,
// directly under the scene's model root. Registering a new model destroys
// whatever else is left under the root (the previous model's structures).
// Visibility snapshots are named by the loaded content id.
class ModelObjectRegistry : public ISceneObjectRegistry, public ILoadedObjectsRegistrar {
 public:
  using Interfaces = engine::Interfaces<ISceneObjectRegistry, ILoadedObjectsRegistrar>;
  // The model root is the scene's (bound under the model-root id).
  using Deps =
      engine::Inject<engine::InjectId<engine::Transform, "ModelRoot">, engine::InjectOptional<IRegionKeyState>>;
  explicit ModelObjectRegistry(std::shared_ptr<engine::Transform> modelRoot,
                               std::shared_ptr<IRegionKeyState> keyState = nullptr)
      : root_(std::move(modelRoot)), keyState_(std::move(keyState)) {}

  std::vector<std::shared_ptr<engine::GameObject>> AllStructures() override { return structures_; }
  std::shared_ptr<engine::GameObject> ModelRoot() override;
  VisibilitySnapshot CaptureVisibility() override;
  void RestoreVisibility(const VisibilitySnapshot* snapshot) override;
  void Register(const std::vector<std::shared_ptr<engine::GameObject>>& objects) override;

  // The snapshot last restored, if any.
  const std::optional<VisibilitySnapshot>& CurrentSnapshot() const { return current_; }

  // The transform new structures go under.
  const std::shared_ptr<engine::Transform>& RootTransform() const { return root_; }

 private:
  std::shared_ptr<engine::Transform> root_;
  std::shared_ptr<IRegionKeyState> keyState_;
  std::vector<std::shared_ptr<engine::GameObject>> structures_;
  std::optional<VisibilitySnapshot> current_;
};

}  // namespace velmora
