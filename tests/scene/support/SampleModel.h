#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Prefab.h"
#include "scene/regions/ContentIds.h"
#include "scene/services/IAssetInstantiator.h"
#include "scene/services/IContentAssetKeys.h"
#include "scene/services/ILoadedObjectsRegistrar.h"
#include "scene/services/ISceneObjectRegistry.h"
#include "scene/structures/StructureRelationData.h"

// The least of the 3D viewer's model services that loading the sample model
// needs: content ids as the catalogue's part labels, templates copied under
// one model root with their structures as its direct children, and the
// registry of the loaded structures.
namespace velmora::testing {

// "bone_ligament_upperlimb.lt+bone_head" gives "bone_upperlimb.lt",
// "ligament_upperlimb.lt" and "bone_head": one key per type and part, the
// catalogue labelling each part with the ids that cover it.
class PartLabelAssetKeys : public IContentAssetKeys {
 public:
  std::vector<std::string> GetAssetKeys(std::string_view contentId) override {
    std::vector<std::string> keys;
    std::unordered_set<std::string> seen;
    for (const auto& part : ContentIds::SplitContentId(contentId)) {
      std::string side = ContentIds::SideMarkerOf(part);
      auto tokens = engine::text::Split(ContentIds::WithoutSideMarker(part), ContentIds::kTokenSeparator);
      if (tokens.size() < 2) continue;
      std::string region = engine::text::ToLower(tokens.back()) + side;
      for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        std::string key = engine::text::ToLower(tokens[i]) + ContentIds::kTokenSeparator + region;
        if (seen.insert(key).second) keys.push_back(key);
      }
    }
    ++calls;
    return keys;
  }
  int calls = 0;
};

class ModelRegistry : public ISceneObjectRegistry, public ILoadedObjectsRegistrar {
 public:
  std::vector<std::shared_ptr<engine::GameObject>> AllStructures() override { return structures; }
  std::shared_ptr<engine::GameObject> ModelRoot() override { return root; }
  VisibilitySnapshot CaptureVisibility() override { return VisibilitySnapshot::Capture(structures, {}); }
  void RestoreVisibility(const VisibilitySnapshot* s) override { if (s) VisibilitySnapshot::Restore(structures, *s); }
  // The loaded model is what the load made: other objects under the root go.
  void Register(const std::vector<std::shared_ptr<engine::GameObject>>& objects) override {
    std::unordered_set<engine::GameObject*> kept;
    for (const auto& object : objects) kept.insert(object.get());
    if (root) {
      for (const auto& child : root->transform().Children()) {
        if (!kept.contains(child.get())) engine::Object::DestroyImmediate(child);
      }
    }
    structures = objects;
    ++registrations;
  }
  std::shared_ptr<engine::GameObject> root;
  std::vector<std::shared_ptr<engine::GameObject>> structures;
  int registrations = 0;
};

// Copies each template under the model root and lifts its structures up to
// the root; a structure already there is kept (and shown) instead of a copy.
class ModelInstantiator : public IAssetInstantiator {
 public:
  ModelInstantiator(std::shared_ptr<ModelRegistry> registry, std::shared_ptr<StructureRelationData> data)
      : registry_(std::move(registry)), data_(std::move(data)) {}

  engine::Task<std::vector<std::shared_ptr<engine::Object>>> InstantiateAsync(std::vector<LoadedAsset> assets,
                                                                             engine::CancellationToken token) override {
    if (!registry_->root) registry_->root = engine::GameObject::Create("Model");
    auto& root = registry_->root->transform();
    std::vector<std::shared_ptr<engine::Object>> created;
    for (const auto& asset : assets) {
      token.ThrowIfCancellationRequested();
      auto prefab = std::dynamic_pointer_cast<engine::Prefab>(asset.Asset);
      if (!prefab) continue;
      auto part = prefab->Instantiate(&root);
      for (const auto& structure : std::vector(part->transform().Children())) {
        if (auto existing = root.Find(structure->GetName())) {
          existing->GetGameObject()->SetActive(true);
          created.push_back(existing->GetGameObject());
          continue;
        }
        structure->transform().SetParent(&root, true);
        data_->BindStructureObjects(*structure);
        created.push_back(structure);
      }
      engine::Object::DestroyImmediate(part);
    }
    co_return created;
  }

 private:
  std::shared_ptr<ModelRegistry> registry_;
  std::shared_ptr<StructureRelationData> data_;
};

}  // namespace velmora::testing
