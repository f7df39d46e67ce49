/*
 * Tests how a content id, made of types and a region such as "bone_ligament_trunk", is taken
 * apart, matched to a table of steps and rebuilt to move from step to step. The navigator reads
 * the current content from a shared key state, finds the nearest step and then either loads in
 * place or opens a loading screen. The scene loader double writes each requested id back to that
 * key state, so later checks see the content as loaded. Tests put content in place with Show()
 * first, then run a navigator task to its end and look at what the doubles recorded.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "scene/regions/ContentIds.h"
#include "scene/regions/RegionKeyNormalizer.h"
#include "scene/regions/RegionKeyState.h"
#include "scene/regions/RegionKeys.h"
#include "scene/regions/RegionSetNavigator.h"
#include "support/EngineTest.h"
#include "support/SceneDoubles.h"
#include "support/SampleModel.h"

namespace velmora {
namespace {

using Types = std::vector<std::string>;

TEST(ContentIdTest, PartsTypesAndRegionKeys) {
  // Parts are separated by "+", trimmed, and dropped when blank, so the empty middle part leaves
  // no entry.
  EXPECT_EQ(ContentIds::SplitContentId(" bone_head + +muscle_trunk "), (Types{"bone_head", "muscle_trunk"}));
  EXPECT_TRUE(ContentIds::SplitContentId("  ").empty());

  // The piece after a part's last underscore is the region and the pieces before it are types.
  // "head" has no underscore and adds no type, which leaves bone, muscle and vein.
  auto types = ContentIds::GetContentTypes("Bone_Muscle_upperlimb.LT+vein_trunk+head");
  EXPECT_EQ(types.size(), 3u);
  EXPECT_TRUE(types.contains("bone") && types.contains("muscle") && types.contains("vein"));
  EXPECT_TRUE(types.contains("BONE")) << "the set ignores case";

  // Four parts give three keys: the second repeats the first once case is ignored. Sides stay
  // distinct, and the order is that of first appearance.
  EXPECT_EQ(ContentIds::GetContentRegionKeys("bone_UpperLimb.lt+muscle_upperlimb.LT+bone_upperlimb.rt+bone_head"),
            (Types{"upperlimb.lt", "upperlimb.rt", "head"}));
  EXPECT_TRUE(ContentIds::GetContentRegionKeys("").empty());

  // The key is what follows the last underscore in the whole text, so the two-part id yields only
  // "trunk.rt". The region is lower-cased but the side suffix keeps its case, as "upperlimb.LT"
  // shows.
  const std::pair<const char*, const char*> names[] = {
      {"bone_Muscle_UpperLimb.LT", "upperlimb.LT"}, {"Body", "body"}, {".lt", ".lt"}, {"bone_", ""},
      {"bone_head+bone_trunk.rt", "trunk.rt"}};
  for (const auto& [name, key] : names) EXPECT_EQ(ContentIds::RegionKeyFromName(name), key) << name;
}

TEST(RegionKeyTest, KeysNormaliseToATableKey) {
  // The side suffix is dropped, "hand" and "foot" fold into their limb, and a region without a
  // table falls back to "body".
  const std::pair<const char*, const char*> cases[] = {
      {"", "body"},           {"  ", "body"},           {"HEAD", "head"},       {" Trunk.LT ", "trunk"},
      {"upperlimbhand.rt", "upperlimb"}, {"lowerlimbfoot", "lowerlimb"}, {"pelvis", "body"},
      {"neck", "body"},  // the further known key has no table of its own
  };
  for (const auto& [text, key] : cases) EXPECT_EQ(RegionKeyNormalizer::NormalizeRegionKey(text), key) << text;
  // Being known and having a table are separate matters: "Neck.rt" is known here, yet "neck"
  // normalises to "body" above.
  EXPECT_TRUE(RegionKeys::IsKnown("Neck.rt"));
  EXPECT_FALSE(RegionKeys::IsKnown("pelvis"));
  EXPECT_EQ(RegionKeys::KnownForm("pelvis"), "body");
  EXPECT_EQ(RegionKeys::KnownForm("LowerLimb.lt"), "lowerlimb");
}

TEST(RegionKeyTest, StepTablesAddTypesStepByStep) {
  RegionKeyNormalizer tables;
  const auto& head = tables.GetSteps("head");
  ASSERT_EQ(head.size(), 13u);
  EXPECT_EQ(head[7], (Types{"bone", "ligament", "muscle", "nerveroot", "organ", "cartilage", "artery", "vein", "system"}));
  const auto& body = tables.GetSteps("anything");
  ASSERT_EQ(body.size(), 13u);
  EXPECT_EQ(body.back(), (Types{"bone", "ligament", "muscle", "system", "group", "region", "organ", "cartilage",
                                "nerveroot", "artery", "vein", "fascia", "lymph", "skin"}));
  // The three regions have tables with equal contents. A side suffix on the key makes no
  // difference to the table found.
  for (const char* key : {"upperlimb", "lowerlimb", "trunk"}) {
    EXPECT_EQ(tables.GetSteps(key).size(), 12u) << key;
    EXPECT_EQ(tables.GetSteps(key), tables.GetSteps("upperlimb.lt")) << "identical tables";
  }
  // Each step must begin with the whole step before it, in the same order, so going forward only
  // appends types: {bone} is followed by {bone, ligament}.
  for (const auto& table : {head, body}) {
    for (std::size_t i = 1; i < table.size(); ++i) {
      EXPECT_EQ(Types(table[i].begin(), table[i].begin() + static_cast<long>(table[i - 1].size())), table[i - 1]);
    }
  }
}

// A scene loader that records the content in the key state as the real one
// does, reports progress and can be held open or made to fail.
class FakeSceneLoader : public ISceneLoader {
 public:
  explicit FakeSceneLoader(std::shared_ptr<IRegionKeyState> keyState) : keyState_(std::move(keyState)) {}
  engine::Event<float>& LoadProgressChanged() override { return progress_; }
  engine::Event<const std::string&>& LoadStatusChanged() override { return status_; }
  engine::Event<const ModelLoadResult&>& ModelLoaded() override { return loaded_; }
  // Requests, key state and events are all handled before the possible wait, so a test can inspect
  // them while the load is still open.
  engine::Task<void> LoadAsync(SceneOpenRequest request, engine::CancellationToken) override {
    requests.push_back(request);
    // The old id has to be saved before the new one is written; the other way round, both fields
    // would hold the new id.
    keyState_->SetPreviousContentId(keyState_->ContentId());
    keyState_->SetContentId(request.ContentId());
    status_.Invoke("loading");
    // Deliberately above 1, so that the navigator's clamping can be seen.
    progress_.Invoke(1.5f);
    if (hold) co_await hold->GetTask();
    // Read only after the wait, which lets a test decide on failure while the load is held open.
    if (fail) throw std::runtime_error("no such content");
  }
  engine::Task<void> LoadAdditionalAsync(std::vector<std::string>, ProgressPtr<float>, engine::CancellationToken) override {
    return engine::CompletedTask();
  }
  std::vector<SceneOpenRequest> requests;
  // Left null, the load runs through without suspending.
  std::shared_ptr<engine::TaskCompletionSource<void>> hold;
  bool fail = false;

 private:
  std::shared_ptr<IRegionKeyState> keyState_;
  engine::Event<float> progress_;
  engine::Event<const std::string&> status_;
  engine::Event<const ModelLoadResult&> loaded_;
};

// Answers the readiness question; nothing else is asked of it here.
class FakeReadiness : public IAssetBatchLoader {
 public:
  engine::Task<std::vector<LoadedAsset>> LoadListAsync(std::vector<std::string>, ProgressPtr<float>,
                                                       engine::CancellationToken) override {
    return engine::FromResult(std::vector<LoadedAsset>{});
  }
  engine::Task<std::vector<LoadedAsset>> LoadOneAsync(std::string, ProgressPtr<float>, engine::CancellationToken) override {
    return engine::FromResult(std::vector<LoadedAsset>{});
  }
  engine::Task<std::vector<LoadedAsset>> LoadByKeysAsync(std::vector<std::string>, ProgressPtr<float>,
                                                         ProgressPtr<std::string>, engine::CancellationToken) override {
    return engine::FromResult(std::vector<LoadedAsset>{});
  }
  // Keeps the asked keys and answers with the preset flag. True makes a step load in place, and
  // false sends it through the loading screen unless the device is handheld.
  engine::Task<bool> AreLoadedAsync(std::vector<std::string> keys, engine::CancellationToken) override {
    asked.push_back(keys);
    return engine::FromResult(ready);
  }
  bool ready = true;
  std::vector<std::vector<std::string>> asked;
};

class Handheld : public IDeviceProfile {
 public:
  bool IsHandheld() override { return true; }
  bool IsNarrowScreen() override { return true; }
};

// A step table without steps for any region.
class EmptyStepTable : public IRegionStepTable {
 public:
  // Returns a reference to a member, so the steps live as long as the table does.
  const RegionSteps& GetSteps(std::string_view) const override { return steps_; }

 private:
  RegionSteps steps_;
};

// Fixture that wires a real navigator and key state to recording doubles and collects the
// navigator's events in order.
class NavigatorTest : public testing::EngineTest {
 protected:
  NavigatorTest() {
    keyState_->SetRegionKey(RegionKeys::Default());
    Build(nullptr);
  }
  // Replaces only the navigator. Key state, loader and recorded events carry over, so a test that
  // calls this midway goes on with the same content and the same request counts.
  void Build(std::shared_ptr<IDeviceProfile> device,
             std::shared_ptr<IRegionStepTable> steps = std::make_shared<RegionKeyNormalizer>()) {
    navigator_ = std::make_shared<RegionSetNavigator>(std::move(steps), navigation_, keyState_,
                                                      loader_, readiness_, std::make_shared<testing::PartLabelAssetKeys>(),
                                                      std::move(device));
    navigator_->StepStateChanged().Add([this](bool previous, bool next) { states_.emplace_back(previous, next); });
    navigator_->BusyChanged().Add([this](bool busy) { busy_.push_back(busy); });
    navigator_->LoadProgressChanged().Add([this](float value, const std::string& text) { progress_.emplace_back(value, text); });
  }
  // Writes the content id directly, so no load request is recorded, and then has the navigator
  // work out its step, which does not happen by setting the id alone.
  void Show(const std::string& contentId) {
    keyState_->SetContentId(contentId);
    navigator_->FindBestStep();
  }
  // Also serves tasks without a value: with T as void, returning the void result is valid C++.
  template <class T>
  T Run(engine::Task<T> task) {
    EXPECT_TRUE(Until([&] { return task.IsCompleted(); }));
    return task.Result();
  }

  // Members are initialised in the order they are declared, so the key state must stand before the
  // loader that takes it.
  std::shared_ptr<RegionKeyState> keyState_ = std::make_shared<RegionKeyState>();
  std::shared_ptr<testing::RecordingNavigation> navigation_ = std::make_shared<testing::RecordingNavigation>();
  std::shared_ptr<FakeSceneLoader> loader_ = std::make_shared<FakeSceneLoader>(keyState_);
  std::shared_ptr<FakeReadiness> readiness_ = std::make_shared<FakeReadiness>();
  std::shared_ptr<RegionSetNavigator> navigator_;
  std::vector<std::pair<bool, bool>> states_;
  std::vector<bool> busy_;
  std::vector<std::pair<float, std::string>> progress_;
};

TEST_F(NavigatorTest, WithNothingLoadedTheDefaultKeysTableStartsAtItsFirstStep) {
  // The region key starts as the fixed default key, not as a prefix key.
  EXPECT_EQ(navigator_->EffectiveRegionKey(), "body");
  navigator_->FindBestStep();
  EXPECT_EQ(navigator_->CurrentIndex(), 0);
  EXPECT_FALSE(navigator_->CanGoPrevious());
  EXPECT_TRUE(navigator_->CanGoNext());
  EXPECT_EQ(navigator_->BuildContentId({"bone"}), "bone_body");
  keyState_->SetRegionKey("Pelvis");
  EXPECT_EQ(navigator_->BuildContentId({"bone"}), "bone_body") << "an unknown key is written as the default key";
  keyState_->SetRegionKey("Head");
  EXPECT_EQ(navigator_->EffectiveRegionKey(), "head");
}

TEST_F(NavigatorTest, TheContentsRegionsChooseTheTableAndAreKeptInRebuiltIds) {
  // The types bone and ligament are exactly step 1. The effective key drops the side, but the
  // rebuilt id below keeps ".lt".
  Show("bone_ligament_upperlimb.lt");
  EXPECT_EQ(navigator_->EffectiveRegionKey(), "upperlimb");
  EXPECT_EQ(navigator_->CurrentIndex(), 1);
  EXPECT_EQ(navigator_->BuildContentId({"bone", "ligament", "muscle"}), "bone_ligament_muscle_upperlimb.lt");

  Show("bone_upperlimbhand.rt");
  // The finer key is reported as it is, although the steps come from the upper limb's table.
  EXPECT_EQ(navigator_->EffectiveRegionKey(), "upperlimbhand");
  EXPECT_EQ(navigator_->CurrentIndex(), 0);

  Show("bone_head+bone_trunk");
  EXPECT_EQ(navigator_->EffectiveRegionKey(), "body") << "two regions use the default table";
  // Every region part gets the full list of types, so two regions repeat it twice.
  EXPECT_EQ(navigator_->BuildContentId({"bone", "ligament"}), "bone_ligament_head+bone_ligament_trunk");
}

TEST_F(NavigatorTest, TheBestStepHasFewestDifferencesThenFewestMissingTypes) {
  Show("bone_muscle_trunk");  // step 0 misses muscle; step 2 adds ligament but misses nothing
  // Step 0 {bone} lacks muscle and step 2 {bone, ligament, muscle} has ligament too many, one
  // difference each; step 1 {bone, ligament} has two. The tie goes to step 2, which lacks nothing.
  EXPECT_EQ(navigator_->CurrentIndex(), 2);
  Show("bone_ligament_muscle_system_trunk");
  EXPECT_EQ(navigator_->CurrentIndex(), 3) << "an exact match";
  Show("wing_trunk");
  EXPECT_EQ(navigator_->CurrentIndex(), 0) << "equal differences keep the earlier step";
}

TEST_F(NavigatorTest, NextIsClosedOnTheLastStepForTheExcludedContentAndForCompositeContentWithoutAReturn) {
  Show("bone_ligament_muscle_system_group_region_organ_cartilage_artery_vein_fascia_lymph_skin_trunk");
  // The table for "trunk" has 12 steps, so index 11 is the last.
  EXPECT_EQ(navigator_->CurrentIndex(), 11);
  EXPECT_FALSE(navigator_->CanGoNext());
  Show("Overview_Body");
  EXPECT_FALSE(navigator_->CanGoNext());
  Show("bone_system");
  EXPECT_FALSE(navigator_->CanGoNext());
  keyState_->SetPreviousContentId("bone_trunk");
  // There is no Show() in between: the previous content is read from the key state when the
  // question is asked.
  EXPECT_TRUE(navigator_->CanGoNext());
}

TEST_F(NavigatorTest, AStepWithLoadedAssetsLoadsInPlace) {
  Show("bone_upperlimb.lt");
  Run(navigator_->StepNextAsync({}));
  ASSERT_EQ(loader_->requests.size(), 1u);
  const auto& request = loader_->requests[0];
  EXPECT_EQ(request.ContentId(), "bone_ligament_upperlimb.lt");
  EXPECT_FALSE(request.FocusAfterLoad() || request.NotifyAfterLoad() || request.PreserveActiveStates());
  // Readiness is asked for one key per type and region, not for the combined id.
  EXPECT_EQ(readiness_->asked.back(), (Types{"bone_upperlimb.lt", "ligament_upperlimb.lt"}));
  EXPECT_EQ(busy_, (std::vector<bool>{true, false}));
  // Busy start gives zero with no text. The status event then repeats zero with the new text, and
  // the reported 1.5 arrives as 1.
  ASSERT_EQ(progress_.size(), 3u);
  EXPECT_EQ(progress_[0], std::make_pair(0.0f, std::string()));
  EXPECT_EQ(progress_[1], std::make_pair(0.0f, std::string("loading")));
  EXPECT_EQ(progress_[2], std::make_pair(1.0f, std::string("loading"))) << "progress is clamped";
  EXPECT_EQ(navigator_->CurrentIndex(), 1);
  EXPECT_EQ(states_.back(), std::make_pair(true, true));
  EXPECT_TRUE(navigation_->opened.empty());

  Run(navigator_->StepPreviousAsync({}));
  EXPECT_EQ(loader_->requests.back().ContentId(), "bone_upperlimb.lt");
  // Already back at step 0, so this call must finish without a request and the count stays at 2.
  Run(navigator_->StepPreviousAsync({}));
  EXPECT_EQ(loader_->requests.size(), 2u) << "nothing before the first step";
}

TEST_F(NavigatorTest, AStepWithoutLoadedAssetsGoesThroughTheLoadingScreenExceptOnAHandheldDevice) {
  readiness_->ready = false;
  Show("bone_head");
  Run(navigator_->StepNextAsync({}));
  EXPECT_TRUE(loader_->requests.empty());
  ASSERT_EQ(navigation_->opened.size(), 1u);
  const auto& screen = navigation_->opened[0];
  EXPECT_TRUE(screen.IsLoadingScreen());
  // The size is asserted before the arguments are indexed. Each any_cast by value throws if the
  // stored type differs, so the types of the arguments are checked along with their values.
  ASSERT_EQ(screen.arguments.size(), 5u);
  EXPECT_EQ(std::any_cast<std::string>(screen.arguments[0]), "bone_ligament_head");
  EXPECT_FALSE(screen.arguments[1].has_value());
  EXPECT_FALSE(std::any_cast<bool>(screen.arguments[2]));
  EXPECT_FALSE(std::any_cast<bool>(screen.arguments[3]));
  EXPECT_TRUE(std::any_cast<bool>(screen.arguments[4])) << "back to the viewer after loading";
  EXPECT_EQ(states_.size(), 1u);

  Build(std::make_shared<Handheld>());
  // The assets still count as not loaded, yet a handheld device loads in place.
  Run(navigator_->StepNextAsync({}));
  EXPECT_EQ(loader_->requests.size(), 1u);
}

TEST_F(NavigatorTest, NextOfCompositeContentReturnsToThePreviousContent) {
  Show("bone_system");
  Run(navigator_->StepNextAsync({}));
  EXPECT_TRUE(navigation_->opened.empty()) << "no previous content";
  keyState_->SetPreviousContentId("muscle_trunk");
  Run(navigator_->StepNextAsync({}));
  // Readiness is still true here, so returning to earlier content uses the loading screen even
  // when a plain step would load in place.
  ASSERT_EQ(navigation_->opened.size(), 1u);
  EXPECT_EQ(std::any_cast<std::string>(navigation_->opened[0].arguments[0]), "muscle_trunk");
  // Returning asks for focus after loading, which an ordinary step does not. The handheld path
  // below sets the same flag on its direct request.
  EXPECT_TRUE(std::any_cast<bool>(navigation_->opened[0].arguments[2]));

  Build(std::make_shared<Handheld>());
  Run(navigator_->StepNextAsync({}));
  ASSERT_EQ(loader_->requests.size(), 1u);
  EXPECT_EQ(loader_->requests[0].ContentId(), "muscle_trunk");
  EXPECT_TRUE(loader_->requests[0].FocusAfterLoad());
}

TEST_F(NavigatorTest, ShowingTypesAddsThemInCanonicalOrderAndOpeningTypesShowsExactlyThem) {
  Show("muscle_bone_head.lt");
  // "Bone" matches whatever its case and the blank name is ignored, so nothing is left to add and
  // the call succeeds at once.
  EXPECT_TRUE(Run(navigator_->ShowTypesAsync({"Bone", " "}, {})));
  EXPECT_TRUE(loader_->requests.empty()) << "already shown";
  EXPECT_TRUE(Run(navigator_->ShowTypesAsync({"skin", "artery", "SKIN"}, {})));
  ASSERT_EQ(loader_->requests.size(), 1u);
  // The repeated "SKIN" collapses into one type, artery is put before skin, and the "muscle_bone"
  // of the shown id is also brought into canonical order.
  EXPECT_EQ(loader_->requests[0].ContentId(), "bone_muscle_artery_skin_head.lt");
  EXPECT_TRUE(loader_->requests[0].PreserveActiveStates());
  EXPECT_TRUE(states_.empty()) << "no step refresh after adding types";

  // The loader double has recorded the id loaded above, so these types describe the current
  // content and no second request is made.
  EXPECT_TRUE(Run(navigator_->OpenTypesAsync({"BONE", "muscle", "artery", "skin"}, {})));
  EXPECT_EQ(loader_->requests.size(), 1u) << "the current content";
  readiness_->ready = false;
  // False means the content was not loaded in place: the loading screen was opened instead. Only
  // vein is in its id, since opening replaces the shown types where showing adds to them.
  EXPECT_FALSE(Run(navigator_->OpenTypesAsync({"vein"}, {})));
  EXPECT_EQ(std::any_cast<std::string>(navigation_->opened.back().arguments[0]), "vein_head.lt");

  // One covered type is enough: "Organ" matches without regard to case, and "wing" does no harm.
  EXPECT_TRUE(navigator_->CoversAnyType({"Organ", "wing"}));
  EXPECT_FALSE(navigator_->CoversAnyType({"nerve"})) << "nerves come as the nerve-root package";
  EXPECT_FALSE(navigator_->CoversAnyType({" "}));
}

TEST_F(NavigatorTest, GoingToAStepWithTypesMovesForwardOnly) {
  Show("bone_trunk");
  Run(navigator_->GoToStepContainingAsync({"bone"}, {}));
  EXPECT_TRUE(loader_->requests.empty()) << "the current step holds it";
  // The target step must hold both types. Group comes before organ in the table, so the first such
  // step is the one that adds organ, and the steps between are skipped in a single load.
  Run(navigator_->GoToStepContainingAsync({"organ", "group"}, {}));
  ASSERT_EQ(loader_->requests.size(), 1u);
  EXPECT_EQ(loader_->requests[0].ContentId(), "bone_ligament_muscle_system_group_region_organ_trunk");
  // No step holds this type, so the navigator stays where it is.
  Run(navigator_->GoToStepContainingAsync({"wing"}, {}));
  EXPECT_EQ(loader_->requests.size(), 1u);
}

// Opening types that are a later step: the load lands there and the step
// state follows the loaded content, not the step the navigator stood on.
TEST_F(NavigatorTest, TheStepStateIsRecomputedFromTheContentALoadBrought) {
  Show("bone_trunk");
  ASSERT_EQ(navigator_->CurrentIndex(), 0);
  EXPECT_TRUE(Run(navigator_->OpenTypesAsync({"bone", "ligament", "muscle", "system"}, {})));
  ASSERT_EQ(loader_->requests.size(), 1u);
  EXPECT_EQ(navigator_->CurrentIndex(), 3);
  ASSERT_FALSE(states_.empty());
  EXPECT_EQ(states_.back(), std::make_pair(true, true));
}

TEST_F(NavigatorTest, WithAnEmptyStepTableNoStepMoves) {
  // No index is valid in an empty table, so every move has to end before a step is read. The tasks
  // must still complete, because Run() waits for them.
  Build(nullptr, std::make_shared<EmptyStepTable>());
  Show("bone_trunk");
  EXPECT_FALSE(navigator_->CanGoNext());
  EXPECT_FALSE(navigator_->CanGoPrevious());
  Run(navigator_->GoToStepContainingAsync({"organ"}, {}));
  Run(navigator_->StepNextAsync({}));
  Run(navigator_->StepPreviousAsync({}));
  EXPECT_TRUE(loader_->requests.empty());
  EXPECT_TRUE(navigation_->opened.empty());
  EXPECT_FALSE(navigator_->CoversAnyType({"bone"}));
}

TEST_F(NavigatorTest, WhileALoadRunsStepsDoNothingAndAFailedLoadEndsTheBusyState) {
  Show("bone_trunk");
  loader_->hold = std::make_shared<engine::TaskCompletionSource<void>>();
  // The load suspends inside the double, so this returns an unfinished task and the navigator
  // stays busy for the calls below.
  auto first = navigator_->StepNextAsync({});
  EXPECT_TRUE(navigator_->IsBusy());
  Run(navigator_->StepNextAsync({}));
  // A refused request is reported as false, while a refused step just completes.
  EXPECT_FALSE(Run(navigator_->ShowTypesAsync({"skin"}, {})));
  EXPECT_EQ(loader_->requests.size(), 1u);
  // The flag must be set before the wait is released, because the double reads it as soon as it
  // resumes.
  loader_->fail = true;
  loader_->hold->SetResult();
  ASSERT_TRUE(Until([&] { return first.IsCompleted(); }));
  EXPECT_TRUE(first.IsFaulted());
  EXPECT_FALSE(navigator_->IsBusy());
  // A single pair of events shows that the refused calls raised none and that the failed load
  // still reported its end.
  EXPECT_EQ(busy_, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace velmora
