/*
 * Checks the loading of model templates and voice clips against real files and a catalogue written
 * for each test. The batch loader turns keys into catalogue entries, loads them through the asset
 * source, and reports progress and status on the way. Other tests cover the shared prefab loads,
 * the clip loader and the progress queue. The fixture restarts the engine after writing the
 * catalogue and creates its loaders only then, and a test that replaces the catalogue has to
 * restart it again.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/logging/ConsoleLogService.h"
#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "engine/scene/GltfWriter.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Primitives.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/content/ContentSystem.h"
#include "engine/scene/ContentTestSupport.h"
#include "scene/assets/AssetBatchLoader.h"
#include "scene/assets/AssetKeyText.h"
#include "scene/assets/AssetLoader.h"
#include "scene/assets/AssetSource.h"
#include "scene/assets/PrefabLoader.h"
#include "scene/names/AudioClipCache.h"
#include "scene/names/StructureNameMap.h"
#include "support/SceneDoubles.h"

namespace velmora {
namespace {

// Records every report as it is made.
template <class T>
class Reports : public IProgress<T> {
 public:
  void Report(T value) override { values.push_back(std::move(value)); }
  std::vector<T> values;
};

class AssetsTest : public testing::ContentTest {
 protected:
  AssetsTest() {
    nlohmann::json entries = nlohmann::json::array();
    // Writes one model file whose root is named after the address, with a cube for each child
    // name, and lists it in the catalogue. NamesOf later recognises a template by that root name.
    auto part = [&](const std::string& address, std::vector<std::string> labels, std::vector<std::string> children) {
      engine::GameObject::Template root;
      root.name = address;
      for (auto& child : children) {
        engine::GameObject::Template node;
        node.name = child;
        auto filter = std::make_shared<engine::MeshFilter>();
        filter->SetSharedMesh(engine::Primitives::GetMesh(engine::PrimitiveType::Cube));
        auto renderer = std::make_shared<engine::MeshRenderer>();
        renderer->SetSharedMaterial(engine::Primitives::DefaultMaterial());
        node.components = {filter, renderer};
        root.children.push_back(std::move(node));
      }
      std::string file = "models/" + address + ".glb";
      std::filesystem::create_directories(AssetsDir() / "models");
      EXPECT_EQ(engine::GltfWriter::WriteFile(engine::Prefab(address, std::move(root)), AssetsDir() / file), "");
      entries.push_back({{"Address", address}, {"Labels", labels}, {"Type", "prefab"}, {"InternalId", file}});
    };
    part("bone_head", {"bone_body"}, {"Skull", "Mandible"});
    part("bone_arm.lt", {"bone_arm", "bone_body"}, {"Humerus.lt"});
    part("bone_arm.rt", {"bone_arm", "bone_body"}, {"Humerus.rt"});
    part("bone_hand.lt", {"bone_arm.lt", "bone_body"}, {"Carpal bones.lt"});
    // Listed like the others but not a model, so its lookup succeeds and its load fails.
    WriteAsset("models/broken.glb", "not a model");
    entries.push_back({{"Address", "broken"}, {"Type", "prefab"}, {"InternalId", "models/broken.glb"}});
    WriteCatalog(nlohmann::json({{"Entries", entries}}).dump());
    RestartEngine();
    source_ = std::make_shared<AssetSource>(log_);
    loader_ = std::make_shared<AssetBatchLoader>(source_, log_, settings_, localization_);
  }
  // Waits for the task and then takes its result. Tests that expect a fault or a cancellation wait
  // with Until and look at the task's state instead.
  template <class T>
  T Run(engine::Task<T> task) {
    EXPECT_TRUE(Until([&] { return task.IsCompleted(); }));
    return task.Result();
  }
  static std::vector<std::string> NamesOf(const std::vector<LoadedAsset>& assets) {
    std::vector<std::string> names;
    for (const auto& asset : assets) names.push_back(asset.Asset->GetName());
    return names;
  }

  // These initialisers run before the constructor's body, which hands the services to the source
  // and the loader. Those two stay null until the engine has been restarted.
  std::shared_ptr<ConsoleLogService> log_ = std::make_shared<ConsoleLogService>();
  std::shared_ptr<SettingsService> settings_ = std::make_shared<SettingsService>(std::make_shared<SettingsStore>());
  std::shared_ptr<testing::TableLocalization> localization_ = std::make_shared<testing::TableLocalization>();
  std::shared_ptr<AssetSource> source_;
  std::shared_ptr<AssetBatchLoader> loader_;
};

// The text splits at its first colon, so a later colon stays in the key, and the address joins the
// two parts with an underscore. Only a text with a colon has a label worth a second try. A name
// without a side marker fits any side asked for, and case and trailing spaces do not matter.
TEST(AssetKeyTextTest, LabelsKeysAddressesAndSides) {
  auto text = AssetKeyText::Parse("bone_arm:left:x");
  EXPECT_EQ(text.label, "bone_arm");
  EXPECT_EQ(text.key, "left:x");
  EXPECT_EQ(text.Address(), "bone_arm_left:x");
  EXPECT_TRUE(text.RetriesWithLabel());
  EXPECT_FALSE(AssetKeyText::Parse("bone_arm").RetriesWithLabel());

  EXPECT_TRUE(AssetKeyText::MatchesSide("Skull", "left"));
  EXPECT_TRUE(AssetKeyText::MatchesSide("arm.LT ", "left"));
  EXPECT_FALSE(AssetKeyText::MatchesSide("arm.lt", "right"));
  EXPECT_TRUE(AssetKeyText::MatchesSide("arm.rt", "both"));
}

TEST_F(AssetsTest, AnEmptyKeyListReportsZeroThenOneAndLoadsNothing) {
  auto progress = std::make_shared<Reports<float>>();
  auto status = std::make_shared<Reports<std::string>>();
  EXPECT_TRUE(Run(loader_->LoadByKeysAsync({}, progress, status, {})).empty());
  EXPECT_EQ(progress->values, (std::vector<float>{0, 1}));
  EXPECT_TRUE(status->values.empty());
}

TEST_F(AssetsTest, KeysLoadEveryTemplateTheyFindWithProgressAndStatus) {
  auto progress = std::make_shared<Reports<float>>();
  auto status = std::make_shared<Reports<std::string>>();
  // The first key is an address. "bone_arm:left" becomes the address "bone_arm_left", which is not
  // listed, so its label is tried. "wing" finds nothing and is only logged. "bone_arm.lt" is both
  // the address of a template already found and the label of the hand, so it adds just the hand.
  auto loaded = Run(loader_->LoadByKeysAsync({"bone_head", "bone_arm:left", "wing", "bone_arm.lt"}, progress, status, {}));
  // "bone_arm:left" is not an address: its label finds both sides.
  EXPECT_EQ(NamesOf(loaded), (std::vector<std::string>{"bone_head", "bone_arm.lt", "bone_arm.rt", "bone_hand.lt"}));
  EXPECT_TRUE(Console().Contains("No model template is listed under 'wing'"));
  // Four keys happen to give four different templates, so the 4 here and in the status texts does
  // not tell keys from templates.
  EXPECT_EQ(loader_->LoadedKeys().size(), 4u);

  ASSERT_GE(progress->values.size(), 7u);
  EXPECT_EQ(progress->values.front(), 0.0f);
  // The fourth report after the opening 0, with four keys asked for, stands at a tenth of the bar.
  EXPECT_FLOAT_EQ(progress->values[4], 0.1f);
  EXPECT_EQ(progress->values.back(), 1.0f);
  EXPECT_TRUE(std::is_sorted(progress->values.begin(), progress->values.end()));
  EXPECT_EQ(status->values.front(), "Загрузка модели: 0 из 4");
  for (const auto& text : status->values) EXPECT_TRUE(text.ends_with(" из 4")) << text;

  // A label counts as loaded when the templates under it are, and a key with a side is resolved as
  // it is for loading. "broken" was not part of the batch, so it is not loaded.
  EXPECT_TRUE(Run(loader_->AreLoadedAsync({"bone_body"}, {})));
  EXPECT_TRUE(Run(loader_->AreLoadedAsync({"bone_arm:right"}, {})));
  EXPECT_FALSE(Run(loader_->AreLoadedAsync({"broken"}, {})));
}

// A localized pattern wins over the built-in texts, with {0} for the loaded count and {1} for the
// total. A blank pattern counts as missing, and a language code without a text of its own falls
// back to Russian.
TEST_F(AssetsTest, TheStatusTextIsLocalizedOrFallsBackInTheContentLanguage) {
  settings_->SetLanguageCode("en");
  EXPECT_EQ(loader_->StatusText(1, 2), "Loading the model: 1 of 2");
  localization_->texts[std::string(AssetBatchLoader::kStatusKey)] = "{0}/{1}";
  EXPECT_EQ(loader_->StatusText(1, 2), "1/2");
  localization_->texts[std::string(AssetBatchLoader::kStatusKey)] = " ";
  settings_->SetLanguageCode("none");
  EXPECT_EQ(loader_->StatusText(0, 3), "Загрузка модели: 0 из 3");
}

TEST_F(AssetsTest, AFailedTemplateIsCountedAndTheOthersLoad) {
  // Null progress and status are allowed. The failure neither faults the task nor leaves a gap in
  // the result.
  auto loaded = Run(loader_->LoadByKeysAsync({"broken", "bone_head"}, nullptr, nullptr, {}));
  EXPECT_EQ(NamesOf(loaded), (std::vector<std::string>{"bone_head"}));
  EXPECT_TRUE(Console().Contains("1 of 2 model templates failed to load"));
}

TEST_F(AssetsTest, CancellingABatchEndsItAndReleasesItsLoads) {
  engine::CancellationTokenSource cancel;
  auto task = loader_->LoadByKeysAsync({"bone_body"}, nullptr, nullptr, cancel.Token());
  // Waits until something is loaded while the batch still runs, so that the cancellation has a
  // load to release. The next check makes sure the batch did not finish first.
  ASSERT_TRUE(Until([&] { return engine::ContentSystem::LoadedAssetCount() > 0 || task.IsCompleted(); }));
  ASSERT_FALSE(task.IsCompleted());
  cancel.Cancel();
  ASSERT_TRUE(Until([&] { return task.IsCompleted(); }));
  EXPECT_TRUE(task.IsCanceled());
  // The releases may take effect a little after the task ends, so the count is read two frames
  // later.
  Frames(2);
  EXPECT_EQ(engine::ContentSystem::LoadedAssetCount(), 0u);
  EXPECT_TRUE(loader_->LoadedKeys().empty());

  engine::CancellationTokenSource before;
  before.Cancel();
  // A token cancelled beforehand gives a cancelled task at once, with no frame in between.
  EXPECT_TRUE(loader_->LoadByKeysAsync({"bone_head"}, nullptr, nullptr, before.Token()).IsCanceled());
}

// Quitting is not treated as a cancellation: the task completes normally with an empty list, even
// though some templates had already loaded.
TEST_F(AssetsTest, LeavingThePlayerDuringABatchGivesNothing) {
  auto task = loader_->LoadByKeysAsync({"bone_body"}, nullptr, nullptr, {});
  ASSERT_TRUE(Until([&] { return engine::ContentSystem::LoadedAssetCount() > 0 || task.IsCompleted(); }));
  Engine().RequestQuit();
  ASSERT_TRUE(Until([&] { return task.IsCompleted(); }));
  EXPECT_TRUE(task.Result().empty());
}

TEST_F(AssetsTest, OneTextKeepsTheTemplatesOfTheSideItAsksFor) {
  auto progress = std::make_shared<Reports<float>>();
  // The label finds both arms, and the side in the key then keeps one of them; "both" keeps the
  // two.
  EXPECT_EQ(NamesOf(Run(loader_->LoadOneAsync("bone_arm:left", progress, {}))),
            (std::vector<std::string>{"bone_arm.lt"}));
  EXPECT_EQ(progress->values, (std::vector<float>{0, 1}));
  EXPECT_EQ(NamesOf(Run(loader_->LoadOneAsync("bone_arm:right", nullptr, {}))),
            (std::vector<std::string>{"bone_arm.rt"}));
  EXPECT_EQ(Run(loader_->LoadOneAsync("bone_arm:both", nullptr, {})).size(), 2u);

  auto missing = loader_->LoadOneAsync("bone_leg", nullptr, {});
  ASSERT_TRUE(Until([&] { return missing.IsCompleted(); }));
  // There is no colon, hence no separate label to retry with. Unlike the batch by keys, which
  // skips a key that finds nothing, this call faults.
  EXPECT_TRUE(missing.IsFaulted()) << "a bare label is looked up once";
  EXPECT_TRUE(Console().Contains("The templates at 'bone_leg' could not be loaded"));
}

// The 30 entries go as 25 and 5, with one report after each batch: 25/30, then 1. Repeated
// addresses are not merged here, so 30 results come back, whereas LoadByKeysAsync lists a template
// once.
TEST_F(AssetsTest, AListLoadsInBatchesOf25) {
  std::vector<std::string> assets(30, "bone_head");
  auto progress = std::make_shared<Reports<float>>();
  auto loaded = Run(loader_->LoadListAsync(assets, progress, {}));
  EXPECT_EQ(loaded.size(), 30u);
  ASSERT_EQ(progress->values.size(), 2u);
  EXPECT_FLOAT_EQ(progress->values[0], 25.0f / 30.0f);
  EXPECT_EQ(progress->values[1], 1.0f);
}

TEST_F(AssetsTest, TwoCallersOfOneTemplateShareItsLoad) {
  auto cache = std::make_shared<PrefabCache>();
  auto prefabs = std::make_shared<PrefabLoader>(cache);
  auto first = prefabs->LoadPrefabAsync("bone_head");
  auto second = prefabs->LoadPrefabAsync("bone_head");
  // The same state means the second caller joined the running load instead of starting its own.
  EXPECT_EQ(first.StatePtr(), second.StatePtr());
  EXPECT_EQ(prefabs->LoadsInProgress(), 1u);
  auto prefab = Run(first);
  ASSERT_NE(prefab, nullptr);
  EXPECT_EQ(prefabs->LoadsInProgress(), 0u);
  EXPECT_EQ(cache->Get("bone_head"), prefab);
  // Now served from the cache, so the task is already complete when it is returned.
  EXPECT_TRUE(prefabs->LoadPrefabAsync("bone_head").IsCompletedSuccessfully());
  auto missing = prefabs->LoadPrefabAsync("wing");
  ASSERT_TRUE(Until([&] { return missing.IsCompleted(); }));
  EXPECT_TRUE(missing.IsFaulted());
  // A failed load must leave the table of running loads too, or later callers would join a load
  // that has ended.
  EXPECT_EQ(prefabs->LoadsInProgress(), 0u);
}

// Report only queues the value, even when called on the main thread. The callback runs in the next
// frame, so a caller must not expect its effect straight away.
TEST_F(AssetsTest, ProgressReportsArriveThroughTheMainThreadQueue) {
  std::vector<float> seen;
  Progress<float> progress([&](float value) { seen.push_back(value); });
  progress.Report(0.5f);
  EXPECT_TRUE(seen.empty());
  Frames(1);
  EXPECT_EQ(seen, (std::vector<float>{0.5f}));
}

TEST_F(AssetsTest, AClipLoadCancelledMeanwhileIsReleased) {
  WriteAsset("voice/a.wav", testing::AsText(testing::TestWav(400, 8000)));
  // This replaces the fixture's catalogue, so the engine is restarted before the clip loader is
  // created.
  WriteCatalog(R"({"Entries": [{"Address": "a", "Type": "audio", "InternalId": "voice/a.wav"}]})");
  RestartEngine();
  auto clips = std::make_shared<AudioClipCache>();
  auto loader = std::make_shared<AssetLoader>(clips, std::make_shared<StructureNameMap>("", log_), log_);
  engine::CancellationTokenSource cancel;
  auto task = loader->LoadAsync("a", cancel.Token());
  // Cancelled before a frame has run. The clip must neither reach the cache nor stay loaded.
  cancel.Cancel();
  ASSERT_TRUE(Until([&] { return task.IsCompleted(); }));
  EXPECT_TRUE(task.IsCanceled());
  EXPECT_FALSE(clips->Contains("a"));
  EXPECT_EQ(engine::ContentSystem::LoadedAssetCount(), 0u);

  auto missing = loader->LoadAsync("b", {});
  ASSERT_TRUE(Until([&] { return missing.IsCompleted(); }));
  EXPECT_TRUE(missing.IsFaulted());
  EXPECT_TRUE(Console().Contains("The clip 'b' could not be loaded from 'b'"));
}

}  // namespace
}  // namespace velmora
