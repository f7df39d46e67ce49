#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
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
  EXPECT_EQ(registry.ModelRoot(), nullptr) << "no model yet";

  auto old = engine::GameObject::Create("Humerus.lt");
  old->transform().SetParent(&root->transform(), false);
  auto kept = engine::GameObject::Create("Heart");
  kept->transform().SetParent(&root->transform(), false);
  registry.Register({kept});
  Frames(1);
  EXPECT_TRUE(old->IsDestroyed());
  EXPECT_FALSE(kept->IsDestroyed());
  EXPECT_EQ(registry.AllStructures(), std::vector<std::shared_ptr<engine::GameObject>>{kept});
  EXPECT_EQ(registry.ModelRoot(), root);
}

}  // namespace
}  // namespace velmora
