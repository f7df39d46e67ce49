#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/MeshCollider.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/content/ContentSystem.h"
#include "support/EngineTest.h"

namespace {

using engine::AsyncOperationStatus;
using engine::ContentSystem;
using engine::Prefab;

// The build's sample model, through the content catalogue the generator
// writes beside it.
class ContentSampleModelTest : public velmora::testing::EngineTest {
 protected:
  nlohmann::json Manifest() {
    auto text = engine::files::ReadAllText(Engine().GeneratedAssetsPath() / "models" / "manifest.json");
    EXPECT_TRUE(text) << "the build writes the sample model";
    return nlohmann::json::parse(text.value_or("{}"));
  }

  template <class T>
  void Complete(const engine::AsyncOperationHandle<T>& handle) {
    ASSERT_TRUE(Until([&] { return handle.IsDone(); }, 120.0)) << handle.DebugName();
  }
};

TEST_F(ContentSampleModelTest, EveryPartLoadsByItsAddressAndTheModelByItsLabel) {
  auto manifest = Manifest();
  const auto& parts = manifest["parts"];
  ASSERT_FALSE(parts.empty());

  std::vector<engine::AsyncOperationHandle<std::shared_ptr<Prefab>>> byAddress;
  std::map<std::string, int> partsOfType;
  for (const auto& part : parts) {
    byAddress.push_back(ContentSystem::LoadAssetAsync<Prefab>(part["id"].get<std::string>()));
    ++partsOfType[part["type"].get<std::string>()];
  }
  auto model = ContentSystem::LoadAssetsAsync<Prefab>("model");
  auto bones = ContentSystem::LoadAssetsAsync<Prefab>("bone");
  for (const auto& handle : byAddress) Complete(handle);
  Complete(model);
  Complete(bones);

  ASSERT_EQ(model.Status(), AsyncOperationStatus::Succeeded);
  auto prefabs = model.Result();
  ASSERT_EQ(prefabs.size(), parts.size());
  EXPECT_EQ(bones.Result().size(), static_cast<std::size_t>(partsOfType["bone"]));
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::string id = parts[i]["id"];
    SCOPED_TRACE(id);
    ASSERT_EQ(byAddress[i].Status(), AsyncOperationStatus::Succeeded);
    // One asset per part, whichever way it was asked for.
    EXPECT_EQ(byAddress[i].Result(), prefabs[i]);
    EXPECT_EQ(prefabs[i]->Root().name, id);
  }
  EXPECT_TRUE(Console().Warnings().empty());
  EXPECT_TRUE(Console().Errors().empty());

  // Copies in the scene hold every structure of the manifest, each with a
  // collider for ray casts.
  auto root = engine::GameObject::Create("Model");
  for (const auto& prefab : prefabs) prefab->Instantiate(&root->transform());
  for (const auto& structure : manifest["structures"]) {
    std::string name = structure["name"];
    auto found = root->transform().Find(structure["part"].get<std::string>() + "(Clone)/" + name);
    ASSERT_NE(found, nullptr) << name;
    EXPECT_NE(found->GetGameObject()->GetComponent<engine::MeshCollider>(), nullptr) << name;
  }

  // Released, the templates go; the copies in the scene stay.
  model.Release();
  bones.Release();
  for (const auto& handle : byAddress) handle.Release();
  EXPECT_EQ(ContentSystem::LoadedAssetCount(), 0u);
  EXPECT_TRUE(prefabs.front()->IsDestroyed());
  EXPECT_EQ(root->transform().GetChildCount(), static_cast<int>(parts.size()));
}

}  // namespace
