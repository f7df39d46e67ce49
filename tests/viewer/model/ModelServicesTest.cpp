/*
 * Checks two pieces behind loading a model: splitting a content id into asset keys, and the
 * registry of the structures under the model root. The key tests run a table of ids through one
 * parser object. The registry tests put objects under a root, register them, and then check what
 * is replaced, what is listed, and how a visibility snapshot is captured and restored.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "scene/regions/RegionKeyState.h"
#include "support/EngineTest.h"
#include "viewer/model/ModelObjectRegistry.h"
#include "viewer/model/PartContentAssetKeys.h"

namespace velmora {
namespace {

TEST(PartContentAssetKeysTest, EachTypeWordOfEachPartNamesOneKeyOfItsRegion) {
  struct Case {
    const char* contentId;
    std::vector<std::string> keys;
  } cases[] = {
      {"bone_ligament_upperlimb.LT+bone_head", {"bone_upperlimb.lt", "ligament_upperlimb.lt", "bone_head"}},
      {" Bone_Body + bone_body+muscle_body", {"bone_body", "muscle_body"}},
      {"bone__trunk", {"bone_trunk"}},
      {"skeleton", {}},
      {"", {}},
  };
  PartContentAssetKeys keys;
  for (const auto& c : cases) EXPECT_EQ(keys.GetAssetKeys(c.contentId), c.keys) << c.contentId;
}

class ModelObjectRegistryTest : public testing::EngineTest {};

TEST_F(ModelObjectRegistryTest, ANewModelReplacesWhateverElseIsUnderTheRoot) {
  auto root = engine::GameObject::Create("Model");
  ModelObjectRegistry registry(root->GetTransform());
  // The root object exists from the start, but it is not reported as the model until structures
  // have been registered.
  EXPECT_EQ(registry.ModelRoot(), nullptr) << "no model yet";

  auto old = engine::GameObject::Create("Humerus.lt");
  old->transform().SetParent(&root->transform(), false);
  auto kept = engine::GameObject::Create("Heart");
  kept->transform().SetParent(&root->transform(), false);
  // Both objects are already children of the root, so only being in the registered list decides
  // which one survives.
  registry.Register({kept});
  Frames(1);
  EXPECT_TRUE(old->IsDestroyed());
  EXPECT_FALSE(kept->IsDestroyed());
  EXPECT_EQ(registry.AllStructures(), std::vector<std::shared_ptr<engine::GameObject>>{kept});
  EXPECT_EQ(registry.ModelRoot(), root);
}

// The quiz's snapshot: the shown structures, named by the loaded content;
// restoring it shows exactly those again and keeps it as the current one.
TEST_F(ModelObjectRegistryTest, AVisibilitySnapshotNamesTheContentAndRestoresExactlyItsStructures) {
  auto root = engine::GameObject::Create("Model");
  auto keyState = std::make_shared<RegionKeyState>("bone_upperlimb.lt");
  ModelObjectRegistry registry(root->GetTransform(), keyState);
  std::vector<std::shared_ptr<engine::GameObject>> parts;
  for (const char* name : {"Humerus.lt", "Radius.lt", "Ulna.lt", "Scapula.lt"}) {
    parts.push_back(engine::GameObject::Create(name));
    parts.back()->transform().SetParent(&root->transform(), false);
  }
  registry.Register(parts);
  parts[1]->SetActive(false);
  auto snapshot = registry.CaptureVisibility();
  EXPECT_EQ(snapshot.Name, "bone_upperlimb.lt");
  EXPECT_EQ(snapshot.VisibleKeys, (std::vector<std::string>{"Humerus.lt", "Ulna.lt", "Scapula.lt"}));

  // Changed after the capture: one hidden, the hidden one shown, one gone.
  parts[0]->SetActive(false);
  parts[1]->SetActive(true);
  // Scapula is named in the snapshot but no longer exists, so restoring has to pass over a key
  // without an object and still handle the others.
  engine::Object::DestroyImmediate(parts[3]);
  registry.RestoreVisibility(&snapshot);
  EXPECT_TRUE(parts[0]->ActiveSelf());
  EXPECT_FALSE(parts[1]->ActiveSelf());
  EXPECT_TRUE(parts[2]->ActiveSelf());
  ASSERT_TRUE(registry.CurrentSnapshot());
  EXPECT_EQ(registry.CurrentSnapshot()->VisibleKeys, snapshot.VisibleKeys);

  // No snapshot changes nothing.
  parts[2]->SetActive(false);
  // Null leaves the visibility as it is and also keeps the earlier snapshot as the current one.
  registry.RestoreVisibility(nullptr);
  EXPECT_FALSE(parts[2]->ActiveSelf());
  EXPECT_EQ(registry.CurrentSnapshot()->Name, "bone_upperlimb.lt");
}

}  // namespace
}  // namespace velmora
