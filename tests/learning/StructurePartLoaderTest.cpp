/*
 * Checks how parts of the model are loaded on demand, shared between requests, hidden, kept and
 * unloaded. A fake stands in for both the source resolver and the instantiator and holds each load
 * at a gate until the test opens it, so the state during a load can be examined. A typical test
 * starts requests, calls Finish, lets a frame run and then looks at the tasks. The fixture keeps
 * the fake and the keyed registry, so tests can also see what the loader asked for and registered.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/OperationCanceledException.h"
#include "engine/core/Transform.h"
#include "learning/KeyedObjectRegistry.h"
#include "learning/StructurePartLoader.h"
#include "support/LessonPlaybackTest.h"

namespace velmora::learning {
namespace {

using testing::LessonPlaybackTest;

// Parts whose loads the test completes by hand: each named template is a
// "part" object holding one structure of the same name plus "_inner".
class HeldPartSources final : public IPartSourceResolver, public IPartInstantiator {
 public:
  // The call is counted before the wait, so a test can check the count while the load is still
  // held. Requests for the same name wait at one gate. Once opened, a gate stays open, and a later
  // request passes straight through unless the test erases it first.
  engine::Task<std::optional<PartSource>> ResolveAsync(std::string name, engine::CancellationToken) override {
    ++resolves[name];
    auto& gate = gates[name];
    if (!gate) gate = std::make_shared<engine::TaskCompletionSource<void>>();
    auto wait = gate->GetTask();
    co_await wait;
    // Read after the gate opens, so a test can still change the set until it calls Finish.
    if (missing.contains(name)) co_return std::nullopt;
    auto made = engine::GameObject::Create(name);
    engine::GameObject::Create(name + "_inner")->GetTransform()->SetParent(made->GetTransform().get());
    co_return PartSource{PartSource::kLoaded, made};
  }
  // Hands over the very objects made by ResolveAsync, without copying, and places them under root,
  // which must be set before a load gets this far. Cancellation is checked before each object, so
  // those handled earlier stay under root.
  engine::Task<std::vector<std::shared_ptr<engine::GameObject>>> InstantiateAsync(
      std::vector<PartSource> sources, engine::CancellationToken token) override {
    std::vector<std::shared_ptr<engine::GameObject>> objects;
    for (auto& source : sources) {
      token.ThrowIfCancellationRequested();
      auto object = std::dynamic_pointer_cast<engine::GameObject>(source.Value);
      object->GetTransform()->SetParent(root->GetTransform().get(), false);
      ++instantiated;
      objects.push_back(object);
    }
    co_return objects;
  }
  void ReleaseExcept(const std::vector<std::string>& keepNames) override { released.push_back(keepNames); }
  // Throws if no request for this name has reached ResolveAsync yet, as that call creates the
  // gate. The spelling must be that of the request which started the load.
  void Finish(const std::string& name) { gates.at(name)->TrySetResult(); }

  std::shared_ptr<engine::GameObject> root;
  std::map<std::string, std::shared_ptr<engine::TaskCompletionSource<void>>> gates;
  std::map<std::string, int> resolves;
  std::set<std::string> missing;
  std::vector<std::vector<std::string>> released;
  int instantiated = 0;
};

class StructurePartLoaderTest : public LessonPlaybackTest {
 protected:
  void SetUp() override {
    // The scene must be loaded first, because the model root taken below becomes the parent of the
    // loaded parts.
    ASSERT_TRUE(Load("bone_head"));
    sources_->root = Scene().Model().Objects()->ModelRoot();
    // The same fake is passed twice, once as the resolver and once as the instantiator.
    loader_ = std::make_shared<StructurePartLoader>(container_.Resolve<ISceneFacade>(), sources_, sources_,
                                                    container_.Resolve<StructureCatalog>(), keyed_, log_);
  }
  // Returns the running task without waiting for it, so a test can cancel it or open its gate
  // afterwards.
  engine::Task<PartLoadResult> LoadStructure(const std::string& name, engine::CancellationToken token = {}) {
    return loader_->LoadPartAsync(name, CueTargetKind::Structure, std::nullopt, "", false, token);
  }

  std::shared_ptr<HeldPartSources> sources_ = std::make_shared<HeldPartSources>();
  std::shared_ptr<KeyedObjectRegistry> keyed_ = std::make_shared<KeyedObjectRegistry>();
  std::shared_ptr<StructurePartLoader> loader_;
};

TEST(StructurePartLoaderNames, PartKeysAndSuffixesSplitAtTheFirstUnderscore) {
  struct Case {
    std::string name, key, suffix;
  };
  // With nothing before the underscore the whole name is the key, and with nothing after it the
  // whole name is the suffix, so neither result is ever empty here.
  for (const auto& [name, key, suffix] : std::vector<Case>{{"A_B_C", "A", "B_C"},
                                                           {"_B", "_B", "B"},
                                                           {"A_", "A", "A_"},
                                                           {"Plain", "Plain", "Plain"}}) {
    EXPECT_EQ(StructurePartLoader::GetPartKey(name), key) << name;
    EXPECT_EQ(StructurePartLoader::GetNameSuffix(name), suffix) << name;
  }
  // A part key given explicitly wins over the one derived from the name.
  EXPECT_EQ(StructurePartLoader::GetPartKey("A_B", "X"), "X");
}

TEST_F(StructurePartLoaderTest, AStructureInTheSceneIsFoundWithoutALoad) {
  auto result = LoadStructure("Mandible");
  // No frame has run since the call, so the lookup must finish within it.
  ASSERT_TRUE(result.IsCompletedSuccessfully());
  EXPECT_EQ(result.Result().Part, Structure("Mandible"));
  EXPECT_FALSE(result.Result().Created);
  EXPECT_TRUE(sources_->resolves.empty());
  EXPECT_FALSE(LoadStructure("").Result().Part);
}

TEST_F(StructurePartLoaderTest, TwoCuesOnOnePartShareOneLoadAndCancellingTheFirstLeavesTheSecond) {
  engine::CancellationTokenSource firstCue;
  auto first = LoadStructure("Spine", firstCue.Token());
  // A load of its own would wait at a gate named "SPINE", which this test does not open. That this
  // task completes later shows that it joined the load of "Spine".
  auto second = loader_->EnsurePartLoadedAsync("SPINE", {});
  auto third = LoadStructure("spine");
  EXPECT_EQ(sources_->resolves["Spine"], 1);
  // Ends only the first caller's wait. The load must go on, since two other requests depend on it.
  firstCue.Cancel();
  EXPECT_TRUE(first.IsCanceled());
  sources_->Finish("Spine");
  Frames(1);
  ASSERT_TRUE(second.IsCompletedSuccessfully());
  ASSERT_TRUE(third.IsCompletedSuccessfully());
  auto part = third.Result().Part;
  ASSERT_TRUE(part);
  EXPECT_TRUE(third.Result().Created);
  // A part that a cue asked for is shown, unlike one that was only preloaded.
  EXPECT_TRUE(part->ActiveSelf());
  EXPECT_EQ(sources_->instantiated, 1);
  // The part a cue used belongs to the scene: unloading keeps it.
  loader_->UnloadPartsExcept({});
  Frames(1);
  EXPECT_TRUE(engine::IsAlive(part));
}

TEST_F(StructurePartLoaderTest, PreloadedPartsStayHiddenUntilUsedAndUnloadUnlessKept) {
  auto neck = loader_->EnsurePartLoadedAsync("Neck", {});
  auto spine = loader_->EnsurePartLoadedAsync("Spine", {});
  sources_->Finish("Neck");
  sources_->Finish("Spine");
  Frames(1);
  ASSERT_TRUE(neck.IsCompletedSuccessfully() && spine.IsCompletedSuccessfully());
  auto neckPart = keyed_->Get("Neck");
  auto spinePart = keyed_->Get("Spine");
  ASSERT_TRUE(neckPart && spinePart);
  // EnsurePartLoadedAsync registers the part under its key but leaves it inactive until a cue uses
  // it.
  EXPECT_FALSE(neckPart->ActiveSelf());
  // A kept name matches ignoring case; the other part goes.
  loader_->UnloadPartsExcept({"NECK"});
  Frames(1);
  EXPECT_TRUE(engine::IsAlive(neckPart));
  EXPECT_FALSE(engine::IsAlive(spinePart));
  EXPECT_FALSE(keyed_->Get("Spine"));
  // The keep list is passed on to the instantiator in the caller's spelling.
  EXPECT_EQ(sources_->released, (std::vector<std::vector<std::string>>{{"NECK"}})) << "the templates follow";
  // An object registered under the key by someone else is left alone.
  auto other = engine::GameObject::Create("Neck");
  keyed_->Register("Neck", other);
  neckPart->SetActive(false);
  // Neck is hidden and on no keep list, yet it survives because its key now leads to another
  // object. The loader only stops tracking it.
  loader_->UnloadPartsExcept({});
  Frames(1);
  EXPECT_TRUE(engine::IsAlive(neckPart));
  EXPECT_FALSE(loader_->IsTracked("Neck"));
}

TEST_F(StructurePartLoaderTest, AFailedOrMissingLoadIsForgottenSoTheNextRequestLoadsAgain) {
  sources_->missing.insert("Gone");
  auto first = LoadStructure("Gone");
  sources_->Finish("Gone");
  Frames(1);
  ASSERT_TRUE(first.IsCompletedSuccessfully());
  // A missing source is a normal result with no part, not an exception.
  EXPECT_FALSE(first.Result().Part);
  // The old gate is already open. Erasing it makes the second request wait at a new one, which the
  // next Finish opens.
  sources_->gates.erase("Gone");
  sources_->missing.clear();
  auto second = LoadStructure("Gone");
  sources_->Finish("Gone");
  Frames(1);
  ASSERT_TRUE(second.IsCompletedSuccessfully());
  EXPECT_TRUE(second.Result().Part);
  EXPECT_EQ(sources_->resolves["Gone"], 2);
}

TEST_F(StructurePartLoaderTest, ANameOfACataloguedPartKeyLoadsThatPartAndFindsTheNameInside) {
  // "Mandible_inner": the part key "Mandible" is catalogued and in the scene,
  // so nothing is loaded; the name is looked for inside it.
  engine::GameObject::Create("Mandible_inner")->GetTransform()->SetParent(Structure("Mandible")->GetTransform().get());
  auto result = LoadStructure("Mandible_inner");
  ASSERT_TRUE(result.IsCompletedSuccessfully());
  ASSERT_TRUE(result.Result().Part);
  EXPECT_EQ(result.Result().Part->GetName(), "Mandible_inner");
  EXPECT_TRUE(sources_->resolves.empty());
}

}  // namespace
}  // namespace velmora::learning
