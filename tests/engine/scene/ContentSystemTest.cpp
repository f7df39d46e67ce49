#include "engine/scene/content/ContentSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ContentTestSupport.h"
#include "engine/core/Files.h"
#include "engine/core/Task.h"
#include "engine/core/TextAsset.h"
#include "engine/scene/AudioClip.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Texture2D.h"

namespace {

using engine::AsyncOperationStatus;
using engine::AudioClip;
using engine::ContentSystem;
using engine::InvalidKeyException;
using engine::Object;
using engine::TextAsset;
using engine::Texture2D;

const char* const kCatalog = R"({
  "Version": "t1",
  "Entries": [
    {"Address": "notes/intro", "Labels": ["notes", "start", "mixed"], "Type": "text", "InternalId": "content/intro.txt"},
    {"Address": "notes/outro", "Labels": ["notes"], "Type": "text", "InternalId": "content/outro.txt"},
    {"Address": "ui/logo", "Labels": ["start"], "Type": "texture", "InternalId": "content/logo.png"},
    {"Address": "voice/hello", "Labels": ["start"], "Type": "audio", "InternalId": "content/hello.wav"},
    {"Address": "notes/missing", "Labels": ["mixed"], "Type": "text", "InternalId": "content/missing.txt"},
    {"Address": "ui/broken", "Type": "texture", "InternalId": "content/intro.txt"},
    {"Address": "model/heart", "Type": "hologram", "InternalId": "content/intro.txt"}
  ]
})";

class ContentSystemTest : public velmora::testing::ContentTest {
 protected:
  ContentSystemTest() {
    WriteCatalog(kCatalog);
    WriteAsset("content/intro.txt", "Welcome");
    WriteAsset("content/outro.txt", "Goodbye");
    WriteAsset("content/logo.png", velmora::testing::AsText(velmora::testing::TestPng(4, 2, engine::Color(1, 0, 0, 1))));
    WriteAsset("content/hello.wav", velmora::testing::AsText(velmora::testing::TestWav(800, 8000)));
  }

  template <class T>
  engine::AsyncOperationHandle<std::shared_ptr<T>> Load(const std::string& key) {
    auto handle = ContentSystem::LoadAssetAsync<T>(key);
    Complete(handle);
    return handle;
  }
};

TEST_F(ContentSystemTest, EachBuiltInTypeLoadsByAddress) {
  EXPECT_FALSE(ContentSystem::IsInitialized());
  auto text = ContentSystem::LoadAssetAsync<TextAsset>("notes/intro");
  auto texture = ContentSystem::LoadAssetAsync<Texture2D>("ui/logo");
  auto clip = ContentSystem::LoadAssetAsync<AudioClip>("voice/hello");
  // Nothing completes inside the call that starts it.
  EXPECT_FALSE(text.IsDone());
  EXPECT_EQ(text.Status(), AsyncOperationStatus::None);
  EXPECT_EQ(text.PercentComplete(), 0.0f);
  Complete(text);
  Complete(texture);
  Complete(clip);
  // The first operation initialised the system.
  EXPECT_TRUE(ContentSystem::IsInitialized());

  EXPECT_EQ(text.Status(), AsyncOperationStatus::Succeeded);
  EXPECT_EQ(text.PercentComplete(), 1.0f);
  EXPECT_EQ(text.OperationException(), nullptr);
  ASSERT_TRUE(text.Result());
  EXPECT_EQ(text.Result()->Text(), "Welcome");
  EXPECT_EQ(text.Result()->GetName(), "intro");

  ASSERT_EQ(texture.Status(), AsyncOperationStatus::Succeeded);
  EXPECT_EQ(texture.Result()->Width(), 4);
  EXPECT_EQ(texture.Result()->Height(), 2);
  EXPECT_EQ(texture.Result()->GetName(), "logo");

  ASSERT_EQ(clip.Status(), AsyncOperationStatus::Succeeded);
  EXPECT_EQ(clip.Result()->Frequency(), 8000);
  EXPECT_EQ(clip.Result()->Samples(), 800);
  EXPECT_EQ(clip.Result()->GetName(), "hello");
  EXPECT_EQ(ContentSystem::LoadedAssetCount(), 3u);
}

TEST_F(ContentSystemTest, ALabelLoadsEveryAssetOfTheTypeInCatalogueOrder) {
  std::vector<std::string> seen;
  auto notes = ContentSystem::LoadAssetsAsync<TextAsset>(
      "notes", [&](const std::shared_ptr<TextAsset>& note) { seen.push_back(note->Text()); });
  auto start = ContentSystem::LoadAssetsAsync<Object>("start");
  Complete(notes);
  Complete(start);

  ASSERT_EQ(notes.Status(), AsyncOperationStatus::Succeeded);
  auto texts = notes.Result();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->Text(), "Welcome");
  EXPECT_EQ(texts[1]->Text(), "Goodbye");
  EXPECT_EQ(seen, (std::vector<std::string>{"Welcome", "Goodbye"}));

  // Any type: the label's text, texture and clip.
  auto all = start.Result();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_TRUE(std::dynamic_pointer_cast<TextAsset>(all[0]));
  EXPECT_TRUE(std::dynamic_pointer_cast<Texture2D>(all[1]));
  EXPECT_TRUE(std::dynamic_pointer_cast<AudioClip>(all[2]));
  // One entry loaded twice is one asset.
  EXPECT_EQ(all[0], texts[0]);

  // One asset by a label: the label's first entry of that type.
  auto first = Load<Texture2D>("start");
  EXPECT_EQ(first.Result(), all[1]);
}

TEST_F(ContentSystemTest, KeysWithoutAnEntryOfTheTypeAreInvalidKeyFailures) {
  auto unknown = ContentSystem::LoadAssetAsync<TextAsset>("notes/none");
  auto wrongType = ContentSystem::LoadAssetAsync<AudioClip>("ui/logo");
  auto unknownLabel = ContentSystem::LoadAssetsAsync<Texture2D>("notes");
  // Other failures are not invalid keys.
  auto missingFile = ContentSystem::LoadAssetAsync<TextAsset>("notes/missing");
  auto notAnImage = ContentSystem::LoadAssetAsync<Texture2D>("ui/broken");
  auto noLoader = ContentSystem::LoadAssetAsync<Object>("model/heart");
  for (auto* handle : {&unknown, &missingFile}) Complete(*handle);
  Complete(wrongType);
  Complete(unknownLabel);
  Complete(notAnImage);
  Complete(noLoader);

  for (const auto& error : {unknown.OperationException(), wrongType.OperationException(),
                            unknownLabel.OperationException()}) {
    EXPECT_TRUE(InvalidKeyException::IsInvalidKey(error));
  }
  EXPECT_EQ(unknown.Status(), AsyncOperationStatus::Failed);
  EXPECT_EQ(unknown.Result(), nullptr);
  EXPECT_TRUE(unknownLabel.Result().empty());
  try {
    std::rethrow_exception(wrongType.OperationException());
  } catch (const InvalidKeyException& e) {
    EXPECT_EQ(e.Key(), "ui/logo");
    EXPECT_EQ(e.TypeName(), "audio");
  }

  for (const auto& [handle, words] : std::vector<std::pair<engine::AsyncOperationHandle<void>, std::string>>{
           {missingFile.Untyped(), "content/missing.txt"},
           {notAnImage.Untyped(), "content/intro.txt"},
           {noLoader.Untyped(), "hologram"}}) {
    SCOPED_TRACE(words);
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed);
    auto error = handle.OperationException();
    EXPECT_FALSE(InvalidKeyException::IsInvalidKey(error));
    try {
      std::rethrow_exception(error);
    } catch (const engine::ContentException& e) {
      EXPECT_NE(std::string(e.what()).find(words), std::string::npos) << e.what();
    }
  }
  // Unknown keys are an expected answer; other failures are warned about.
  EXPECT_EQ(Console().Warnings().size(), 3u);
  EXPECT_EQ(ContentSystem::LoadedAssetCount(), 0u);
}

TEST_F(ContentSystemTest, LocationsListPrimaryKeyInternalIdAndTypeAndLoadDirectly) {
  auto textures = ContentSystem::LoadResourceLocationsAsync<Texture2D>("start");
  auto any = ContentSystem::LoadResourceLocationsAsync("start");
  auto none = ContentSystem::LoadResourceLocationsAsync<AudioClip>("notes");
  Complete(textures);
  Complete(any);
  Complete(none);

  ASSERT_EQ(textures.Result().size(), 1u);
  auto logo = textures.Result().front();
  EXPECT_EQ(logo.PrimaryKey, "ui/logo");
  EXPECT_EQ(logo.InternalId, "content/logo.png");
  EXPECT_EQ(logo.ResourceType, "texture");
  EXPECT_EQ(logo.ProviderId, "local");
  EXPECT_EQ(logo.LocatorId, "builtin");
  EXPECT_EQ(any.Result().size(), 3u);
  // Finding nothing is a success with no locations.
  EXPECT_EQ(none.Status(), AsyncOperationStatus::Succeeded);
  EXPECT_TRUE(none.Result().empty());

  auto byLocation = ContentSystem::LoadAssetAsync<Texture2D>(logo);
  auto mismatched = ContentSystem::LoadAssetAsync<AudioClip>(logo);
  Complete(byLocation);
  Complete(mismatched);
  EXPECT_EQ(byLocation.Result()->Width(), 4);
  EXPECT_TRUE(InvalidKeyException::IsInvalidKey(mismatched.OperationException()));

  auto locators = ContentSystem::ResourceLocators();
  ASSERT_EQ(locators.size(), 1u);
  std::vector<engine::ResourceLocation> found;
  EXPECT_TRUE(locators[0]->Locate("voice/hello", std::type_index(typeid(AudioClip)), found));
  EXPECT_FALSE(locators[0]->Locate("voice/hello", std::type_index(typeid(Texture2D)), found));
}

TEST_F(ContentSystemTest, ReleaseEmptiesTheHandleAndUnloadsAnAssetNothingElseHolds) {
  auto first = Load<Texture2D>("ui/logo");
  auto second = Load<Texture2D>("ui/logo");
  auto texture = first.Result();
  ASSERT_TRUE(texture);
  EXPECT_EQ(second.Result(), texture);
  auto copy = first;

  first.Release();
  for (const auto& handle : {first, copy}) {
    EXPECT_FALSE(handle.IsValid());
    EXPECT_EQ(handle.Result(), nullptr);
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::None);
  }
  EXPECT_FALSE(texture->IsDestroyed()) << "the second load still holds it";
  copy.Release();  // releasing again does nothing
  EXPECT_TRUE(second.IsValid());
  EXPECT_FALSE(texture->IsDestroyed());

  second.Release();
  EXPECT_TRUE(texture->IsDestroyed());
  EXPECT_EQ(ContentSystem::LoadedAssetCount(), 0u);

  // Released by the asset itself; a later load makes a new asset.
  auto third = Load<Texture2D>("ui/logo");
  auto again = third.Result();
  EXPECT_NE(again, texture);
  ContentSystem::Release(again);
  EXPECT_FALSE(third.IsValid());
  EXPECT_TRUE(again->IsDestroyed());
  ContentSystem::Release(again);
  EXPECT_TRUE(Console().Contains("was not loaded by a single-asset load"));

  // A label's load holds every asset it loaded.
  auto notes = ContentSystem::LoadAssetsAsync<TextAsset>("notes");
  Complete(notes);
  auto texts = notes.Result();
  notes.Release();
  EXPECT_TRUE(texts[0]->IsDestroyed());
  EXPECT_TRUE(texts[1]->IsDestroyed());
}

TEST_F(ContentSystemTest, TasksAndCallbacksCompleteNormallyForSuccessFailureAndRelease) {
  struct Outcome {
    std::shared_ptr<TextAsset> asset;
    bool finished = false;
  };
  auto await = [](engine::AsyncOperationHandle<std::shared_ptr<TextAsset>> handle,
                  std::shared_ptr<Outcome> outcome) -> engine::Task<void> {
    outcome->asset = co_await handle.Task();
    outcome->finished = true;
  };
  auto good = ContentSystem::LoadAssetAsync<TextAsset>("notes/intro");
  auto bad = ContentSystem::LoadAssetAsync<TextAsset>("notes/none");
  auto dropped = ContentSystem::LoadAssetAsync<TextAsset>("notes/outro");
  std::vector<std::shared_ptr<Outcome>> outcomes;
  std::vector<engine::Task<void>> tasks;
  for (auto* handle : {&good, &bad, &dropped}) {
    outcomes.push_back(std::make_shared<Outcome>());
    tasks.push_back(await(*handle, outcomes.back()));
  }
  int callbacks = 0;
  bad.OnCompleted([&](const auto& handle) {
    ++callbacks;
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed);
  });

  dropped.Release();
  EXPECT_TRUE(tasks[2].IsCompletedSuccessfully()) << "releasing a running load lets its awaiters go on";
  EXPECT_EQ(outcomes[2]->asset, nullptr);
  Complete(good);
  Complete(bad);
  Frames(2);
  EXPECT_TRUE(tasks[0].IsCompletedSuccessfully());
  EXPECT_EQ(outcomes[0]->asset->Text(), "Welcome");
  EXPECT_TRUE(tasks[1].IsCompletedSuccessfully()) << "a failed load does not fault its task";
  EXPECT_EQ(outcomes[1]->asset, nullptr);
  EXPECT_EQ(callbacks, 1);
  // A callback added after completion runs at once.
  bad.OnCompleted([&](const auto&) { ++callbacks; });
  EXPECT_EQ(callbacks, 2);
  // The released load never loaded its asset.
  EXPECT_EQ(ContentSystem::LoadedAssetCount(), 1u);
}

TEST_F(ContentSystemTest, AFailedLabelLoadReleasesOrKeepsWhatDidLoad) {
  auto released = ContentSystem::LoadAssetsAsync<TextAsset>("mixed");
  auto kept = ContentSystem::LoadAssetsAsync<TextAsset>("mixed", {}, /*releaseDependenciesOnFailure=*/false);
  Complete(released);
  Complete(kept);

  EXPECT_EQ(released.Status(), AsyncOperationStatus::Failed);
  EXPECT_TRUE(released.Result().empty());
  EXPECT_EQ(kept.Status(), AsyncOperationStatus::Failed);
  auto partial = kept.Result();
  ASSERT_EQ(partial.size(), 2u);
  ASSERT_TRUE(partial[0]);
  EXPECT_EQ(partial[0]->Text(), "Welcome");
  EXPECT_EQ(partial[1], nullptr);
  EXPECT_EQ(ContentSystem::LoadedAssetCount(), 1u);
  kept.Release();
  EXPECT_EQ(ContentSystem::LoadedAssetCount(), 0u);
  EXPECT_TRUE(partial[0]->IsDestroyed());
}

TEST_F(ContentSystemTest, TheGeneratedFolderAddsItsCatalogueAndFiles) {
  WriteGeneratedCatalog(R"({"Entries": [
    {"Address": "model/part_head", "Labels": ["model"], "Type": "text", "InternalId": "models/part_head.txt"},
    {"Address": "notes/intro", "Type": "text", "InternalId": "models/part_head.txt"}
  ]})");
  Write(GeneratedDir() / "models/part_head.txt", "head");
  auto part = Load<TextAsset>("model");
  EXPECT_EQ(part.Result()->Text(), "head");
  // The built-in catalogue comes first.
  EXPECT_EQ(Load<TextAsset>("notes/intro").Result()->Text(), "Welcome");
  auto locators = ContentSystem::ResourceLocators();
  ASSERT_EQ(locators.size(), 2u);
  EXPECT_EQ(locators[1]->LocatorId(), "generated");
}

TEST_F(ContentSystemTest, CataloguesBesideTheGeneratedOneAreReadInNameOrder) {
  WriteGeneratedCatalog(R"({"Entries": [{"Address": "main", "Type": "text", "InternalId": "m.txt"}]})");
  Write(GeneratedDir() / "content/catalog.d/b_second.json",
        R"({"Entries": [{"Address": "shared", "Type": "text", "InternalId": "b.txt"}]})");
  Write(GeneratedDir() / "content/catalog.d/a_first.json",
        R"({"Entries": [{"Address": "shared", "Type": "text", "InternalId": "a.txt"}]})");
  Write(GeneratedDir() / "content/catalog.d/notes.txt", "not a catalogue");
  Write(GeneratedDir() / "m.txt", "main");
  Write(GeneratedDir() / "a.txt", "first");
  Write(GeneratedDir() / "b.txt", "second");
  EXPECT_EQ(Load<TextAsset>("main").Result()->Text(), "main");
  EXPECT_EQ(Load<TextAsset>("shared").Result()->Text(), "first");
  auto locators = ContentSystem::ResourceLocators();
  ASSERT_EQ(locators.size(), 4u);
  EXPECT_EQ(locators[2]->LocatorId(), "generated:a_first");
  EXPECT_EQ(locators[3]->LocatorId(), "generated:b_second");
}

TEST_F(ContentSystemTest, AnUnreadableBuiltInCatalogueIsLoggedAndTheOtherOneStays) {
  WriteCatalog("{ not json");
  WriteGeneratedCatalog(R"({"Entries": [{"Address": "g", "Type": "text", "InternalId": "g.txt"}]})");
  Write(GeneratedDir() / "g.txt", "generated");
  auto init = ContentSystem::InitializeAsync();
  Complete(init);
  EXPECT_EQ(init.Status(), AsyncOperationStatus::Succeeded);
  EXPECT_EQ(Console().Errors().size(), 1u);
  EXPECT_EQ(Load<TextAsset>("g").Result()->Text(), "generated");
  EXPECT_TRUE(InvalidKeyException::IsInvalidKey(Load<TextAsset>("notes/intro").OperationException()));
}

TEST_F(ContentSystemTest, SettingsApplyUntilInitialisationAndTheRuntimeOwnsTheSystem) {
  engine::ContentSettings settings;
  settings.builtInCatalogPath = "elsewhere/catalog";
  ContentSystem::Configure(settings);
  Write(AssetsDir() / "elsewhere/catalog.json",
        R"({"Entries": [{"Address": "moved", "Type": "text", "InternalId": "content/intro.txt"}]})");
  EXPECT_EQ(Load<TextAsset>("moved").Result()->Text(), "Welcome");
  ContentSystem::Configure({});
  EXPECT_TRUE(Console().Contains("already initialised"));
  EXPECT_EQ(ContentSystem::Settings().builtInCatalogPath, "elsewhere/catalog");

  // A runtime that ends fails what still runs; the next one starts afresh.
  auto pending = ContentSystem::LoadAssetAsync<TextAsset>("moved");
  RestartEngine();
  EXPECT_EQ(pending.Status(), AsyncOperationStatus::Failed);
  EXPECT_FALSE(ContentSystem::IsInitialized());
  EXPECT_EQ(ContentSystem::Settings().builtInCatalogPath, "content/catalog");
  EXPECT_EQ(ContentSystem::MaxConcurrentWebRequests(), 64);
  EXPECT_EQ(Load<TextAsset>("notes/outro").Result()->Text(), "Goodbye");
}

// Models are read together on several threads and made into prefabs on the
// main thread; each load keeps its own outcome, in catalogue order, around
// a load of another type that is not read that way.
TEST_F(ContentSystemTest, ModelsReadTogetherEachKeepTheirOwnOutcome) {
  std::string entries;
  const std::vector<std::string> names = {"Heart", "Lung", "Liver", "Broken", "Kidney", "Note", "Gone", "Spleen"};
  for (const auto& name : names) {
    bool text = name == "Note";
    if (!entries.empty()) entries += ",";
    entries += R"({"Address": "model/)" + name + R"(", "Labels": ["models"], "Type": ")" +
               (text ? "text" : "prefab") + R"(", "InternalId": "content/)" + name + (text ? ".txt" : ".gltf") + "\"}";
    if (name == "Gone") continue;
    std::string content =
        text ? "A note"
             : name == "Broken" ? "{ not a model"
                                : R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}], "nodes": [{"name": ")" +
                                      name + R"(", "children": [1]}, {"name": ")" + name + R"( part"}]})";
    WriteAsset("content/" + name + (text ? ".txt" : ".gltf"), content);
  }
  WriteCatalog(R"({"Version": "m1", "Entries": [)" + entries + "]}");

  auto models = ContentSystem::LoadAssetsAsync<Object>("models", {}, /*releaseDependenciesOnFailure=*/false);
  Complete(models);
  EXPECT_EQ(models.Status(), AsyncOperationStatus::Failed);
  auto assets = models.Result();
  ASSERT_EQ(assets.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    if (names[i] == "Broken" || names[i] == "Gone") {
      EXPECT_EQ(assets[i], nullptr);
    } else if (names[i] == "Note") {
      auto note = std::dynamic_pointer_cast<TextAsset>(assets[i]);
      ASSERT_TRUE(note);
      EXPECT_EQ(note->Text(), "A note");
    } else {
      auto prefab = std::dynamic_pointer_cast<engine::Prefab>(assets[i]);
      ASSERT_TRUE(prefab);
      EXPECT_EQ(prefab->Root().name, names[i]);
      ASSERT_EQ(prefab->Root().children.size(), 1u);
      EXPECT_EQ(prefab->Root().children[0].name, names[i] + " part");
    }
  }
  // The broken model's own reason is logged once, and names its file.
  EXPECT_EQ(Console().Errors().size(), 1u);
  EXPECT_TRUE(Console().Contains("Cannot read the model 'Broken'"));
  EXPECT_EQ(ContentSystem::LoadedAssetCount(), 6u);
}

// A text loader for a type word of its own that counts the files it read
// off the main thread, or (loading on the main thread) runs a step first.
class ProbeLoader final : public engine::IContentLoader {
 public:
  ProbeLoader(std::string typeName, bool offMainThread) : typeName_(std::move(typeName)), off_(offMainThread) {}
  const std::string& TypeName() const override { return typeName_; }
  std::type_index AssetType() const override { return typeid(TextAsset); }
  std::shared_ptr<Object> Load(const engine::ResourceLocation&, const std::filesystem::path& file,
                               const std::string& name, std::string&) override {
    if (beforeLoad) beforeLoad();
    return std::make_shared<TextAsset>(name, engine::files::ReadAllText(file).value_or(""));
  }
  bool ReadsOffMainThread() const override { return off_; }
  FinishStep Read(const engine::ResourceLocation&, const std::filesystem::path& file,
                  const std::string& name) override {
    {
      std::lock_guard lock(mutex_);
      read_.push_back(name);
    }
    auto text = engine::files::ReadAllText(file).value_or("");
    return [name, text](std::string&) -> std::shared_ptr<Object> { return std::make_shared<TextAsset>(name, text); };
  }
  std::vector<std::string> ReadNames() {
    std::lock_guard lock(mutex_);
    return read_;
  }
  std::function<void()> beforeLoad;

 private:
  std::string typeName_;
  bool off_;
  std::mutex mutex_;
  std::vector<std::string> read_;
};

// Loads wait in one queue; one released before its turn comes is skipped
// when the loads read together off the main thread are gathered: its file
// is never read.
TEST_F(ContentSystemTest, ALoadReleasedBeforeItsTurnIsNeverRead) {
  auto hooked = std::make_shared<ProbeLoader>("probe-main", false);
  auto reader = std::make_shared<ProbeLoader>("probe-read", true);
  ContentSystem::RegisterLoader(hooked);
  ContentSystem::RegisterLoader(reader);
  WriteAsset("content/third.txt", "Third");
  WriteCatalog(R"({"Version": "p1", "Entries": [
    {"Address": "probe/first", "Type": "probe-main", "InternalId": "content/intro.txt"},
    {"Address": "probe/second", "Type": "probe-read", "InternalId": "content/outro.txt"},
    {"Address": "probe/third", "Type": "probe-read", "InternalId": "content/third.txt"}]})");
  auto first = ContentSystem::LoadAssetAsync<TextAsset>("probe/first");
  auto second = ContentSystem::LoadAssetAsync<TextAsset>("probe/second");
  auto third = ContentSystem::LoadAssetAsync<TextAsset>("probe/third");
  // The first load, which goes alone, lets go of the second while the second
  // still waits behind it.
  hooked->beforeLoad = [&] { second.Release(); };
  Complete(first);
  Complete(third);
  EXPECT_FALSE(second.IsValid());
  EXPECT_EQ(reader->ReadNames(), std::vector<std::string>{"third"});
  EXPECT_EQ(third.Result()->Text(), "Third");
  EXPECT_EQ(ContentSystem::LoadedAssetCount(), 2u);
}

TEST_F(ContentSystemTest, TheShippedCatalogueReadsWithoutComplaint) {
  engine::RuntimeOptions options;
  options.persistentDataPath = DataDir() / "shipped";
  options_ = options;  // the build's own assets folder
  RestartEngine();
  auto init = ContentSystem::InitializeAsync();
  Complete(init);
  EXPECT_EQ(init.Status(), AsyncOperationStatus::Succeeded);
  EXPECT_FALSE(ContentSystem::ResourceLocators().empty());
  EXPECT_TRUE(Console().Warnings().empty());
  EXPECT_TRUE(Console().Errors().empty());
}

}  // namespace
