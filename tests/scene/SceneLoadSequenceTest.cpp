/*
 * Runs the scene load sequence over the generated sample model and checks what it reports, in
 * which order, and what it leaves behind. Test doubles and event handlers write into one shared
 * journal, so the order of steps across services can be compared as a list of lines; progress,
 * status texts and load results are collected beside it. A load runs as a task that the tests wait
 * for before they read these lists, the registry and the region key state. The viewer reset at the
 * end is checked through a journal too, with small doubles of its own and no engine fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/logging/ConsoleLogService.h"
#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "engine/core/Files.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "scene/assets/AssetBatchLoader.h"
#include "scene/assets/AssetSource.h"
#include "scene/loading/SceneLoadSequence.h"
#include "scene/loading/ViewerResetService.h"
#include "scene/regions/RegionKeyState.h"
#include "scene/structures/StructureInfoComponent.h"
#include "scene/visibility/IObjectVisibilityService.h"
#include "scene/visibility/IVisibilityHistory.h"
#include "scene/visibility/VisibilityChangeNotifier.h"
#include "support/EngineTest.h"
#include "support/SampleModel.h"
#include "support/SceneDoubles.h"

namespace velmora {
namespace {

using testing::Journal;

// What the content keys are asked: the region key state at that moment,
// which is before any asset loads.
class WatchedAssetKeys : public testing::PartLabelAssetKeys {
 public:
  WatchedAssetKeys(std::shared_ptr<IRegionKeyState> keys, Journal journal)
      : keys_(std::move(keys)), journal_(std::move(journal)) {}
  // The line is written before the base class is asked, so it shows the key state as the sequence
  // left it just before the lookup. "-" stands for no earlier content id.
  std::vector<std::string> GetAssetKeys(std::string_view contentId) override {
    journal_->push_back("asset keys of " + keys_->ContentId() + " after " + keys_->PreviousContentId().value_or("-") +
                        " in " + keys_->RegionKey());
    return PartLabelAssetKeys::GetAssetKeys(contentId);
  }

 private:
  // Has to be the instance the sequence updates, or the journal would show outdated ids.
  std::shared_ptr<IRegionKeyState> keys_;
  Journal journal_;
};

// The scene load sequence over the generated sample model and its content
// catalogue, with the viewer's model services stood in for.
class SceneLoadSequenceTest : public testing::EngineTest {
 protected:
  SceneLoadSequenceTest() {
    auto text = [](std::string_view path) { return engine::Resources::LoadText(path)->Text(); };
    // The structures text is the built-in one; relations, mesh names and name tables are passed
    // empty, so the records here carry no translated names from a table.
    data_ = StructureRelationData::FromTexts(text(StructureRelationData::kStructuresPath), "", "",
                                             StructureNameTables::FromDocuments("", ""), log_.get());
    notifier_ = std::make_shared<VisibilityChangeNotifier>(registry_);
    notifier_->StructuresShown().Add([this] { journal_->push_back("structures shown"); });
    notifier_->VisibilityChanged().Add([this] { journal_->push_back("visibility changed"); });
    auto assets = std::make_shared<AssetBatchLoader>(std::make_shared<AssetSource>(log_), log_, settings_, localization_);
    // registry_ fills two parameters and also went to the notifier and the instantiator, so the
    // tests see in one place what a load created and registered.
    sequence_ = std::make_shared<SceneLoadSequence>(
        assets, std::make_shared<testing::ModelInstantiator>(registry_, data_), notifier_, keys_, registry_, registry_,
        std::make_shared<WatchedAssetKeys>(keys_, journal_), focus_, localization_,
        std::make_shared<testing::RecordingDownloads>(journal_));
    sequence_->LoadProgressChanged().Add([this](float value) { progress_.push_back(value); });
    sequence_->LoadStatusChanged().Add([this](const std::string& text) { status_.push_back(text); });
    // The event is journalled as well as stored, so that its place among the other steps can be
    // checked.
    sequence_->ModelLoaded().Add([this](const ModelLoadResult& result) {
      journal_->push_back("model loaded " + result.ContentId);
      loaded_.push_back(result);
    });
  }
  // A missing manifest becomes an empty object instead of a parse error.
  nlohmann::json Manifest() {
    auto text = engine::files::ReadAllText(Engine().GeneratedAssetsPath() / "models" / "manifest.json");
    return nlohmann::json::parse(text.value_or("{}"));
  }
  // The structures of the manifest's parts that a content id's keys cover.
  std::set<std::string> StructuresOf(const std::vector<std::string>& partIds) {
    // A set, because names are compared without order or repeats. If the manifest is empty,
    // "parts" yields null, the loop does not run and the set stays empty.
    std::set<std::string> names;
    auto manifest = Manifest();
    for (const auto& part : manifest["parts"]) {
      if (std::find(partIds.begin(), partIds.end(), part["id"].get<std::string>()) == partIds.end()) continue;
      for (const auto& name : part["structures"]) names.insert(name.get<std::string>());
    }
    return names;
  }
  // Waits until the task has ended in whatever way; the test tells success, cancellation and
  // failure apart by task_. When the wait runs out, the ASSERT ends this helper, not the test that
  // called it.
  void Load(const std::string& contentId, bool focus, bool notify, bool preserve, engine::CancellationToken token = {}) {
    task_ = sequence_->LoadAsync(SceneOpenRequest(contentId, std::string("payload"), focus, notify, preserve), token);
    ASSERT_TRUE(Until([&] { return task_.IsCompleted(); }, 60.0));
  }
  // Keeps the journal's order; an empty result shows that a step did not happen.
  std::vector<std::string> Journaled(std::string_view prefix) {
    std::vector<std::string> found;
    for (const auto& line : *journal_) {
      if (line.starts_with(prefix)) found.push_back(line);
    }
    return found;
  }

  std::shared_ptr<ConsoleLogService> log_ = std::make_shared<ConsoleLogService>();
  std::shared_ptr<SettingsService> settings_ = std::make_shared<SettingsService>(std::make_shared<SettingsStore>());
  std::shared_ptr<testing::TableLocalization> localization_ = std::make_shared<testing::TableLocalization>();
  // Must stay declared before focus_, whose initialiser copies this pointer, as members are
  // initialised in the order of their declaration.
  Journal journal_ = testing::NewJournal();
  std::shared_ptr<testing::ModelRegistry> registry_ = std::make_shared<testing::ModelRegistry>();
  // These starting values make "bone_head" the previous content id of a test's first load.
  std::shared_ptr<RegionKeyState> keys_ = std::make_shared<RegionKeyState>("bone_head", "head");
  std::shared_ptr<testing::RecordingFocus> focus_ = std::make_shared<testing::RecordingFocus>(journal_);
  std::shared_ptr<StructureRelationData> data_;
  std::shared_ptr<VisibilityChangeNotifier> notifier_;
  std::shared_ptr<SceneLoadSequence> sequence_;
  // Kept after Load returns so that a test can ask how the load ended.
  engine::Task<void> task_;
  std::vector<float> progress_;
  std::vector<std::string> status_;
  std::vector<ModelLoadResult> loaded_;
};

TEST_F(SceneLoadSequenceTest, AContentIdLoadsItsPartsAndTheModelIsAnnounced) {
  // Gives a text to the objects status alone, so the statuses checked below mix one localised text
  // with fallbacks.
  localization_->texts[std::string(SceneLoadSequence::kObjectsStatusKey)] = "Creating structures";
  Load("bone_Ligament_UpperLimb.lt", true, true, false);
  ASSERT_TRUE(task_.IsCompletedSuccessfully());

  // What is loaded was recorded before any asset was asked for, with the
  // downloads already paused.
  ASSERT_GE(journal_->size(), 2u);
  EXPECT_EQ((*journal_)[0], "pause downloads");
  // The region key is the part after the last underscore in lower case: "UpperLimb.lt" becomes
  // "upperlimb.lt".
  EXPECT_EQ((*journal_)[1], "asset keys of bone_Ligament_UpperLimb.lt after bone_head in upperlimb.lt");
  EXPECT_EQ(keys_->ContentId(), "bone_Ligament_UpperLimb.lt");

  // Every structure of the arm's and the hand's bone and ligament parts, as
  // the model's registered structure objects.
  auto expected = StructuresOf({"bone_upperlimb.lt", "bone_upperlimbhand.lt", "ligament_upperlimb.lt",
                                "ligament_upperlimbhand.lt"});
  ASSERT_EQ(loaded_.size(), 1u);
  std::set<std::string> names;
  for (const auto& object : loaded_[0].Objects) {
    names.insert(object->GetName());
    EXPECT_NE(StructureInfoComponent::RecordOf(object.get()), nullptr) << object->GetName();
  }
  EXPECT_EQ(names, expected);
  // Compares pointers in order: the registry holds the very objects that the event announced.
  EXPECT_EQ(registry_->structures, loaded_[0].Objects);
  // The payload comes back as it was given to the request; any_cast throws if it holds another
  // type.
  EXPECT_EQ(std::any_cast<std::string>(loaded_[0].Payload), "payload");

  // Progress 0, the batch's share up to 0.85, 0.85, 0.95, 1, never backwards.
  ASSERT_GE(progress_.size(), 5u);
  EXPECT_EQ(progress_.front(), 0.0f);
  EXPECT_TRUE(std::is_sorted(progress_.begin(), progress_.end()));
  // These three steps are fixed. The batch loader's reports before them are checked for their
  // order alone, and is_sorted lets equal neighbours such as 0.85, 0.85 pass.
  EXPECT_EQ(std::vector<float>(progress_.end() - 3, progress_.end()),
            (std::vector<float>{SceneLoadSequence::kAssetsShare, SceneLoadSequence::kObjectsDone, 1.0f}));
  ASSERT_GE(status_.size(), 5u);
  EXPECT_EQ(status_.front(), SceneLoadSequence::kAssetsStatusFallback);
  EXPECT_TRUE(status_[1].starts_with("Загрузка модели: 0 из ")) << "the batch loader's own status";
  // The objects status is the text set above, the finishing status has none and falls back, and
  // the empty text at the end removes the last message.
  EXPECT_EQ(std::vector<std::string>(status_.end() - 3, status_.end()),
            (std::vector<std::string>{"Creating structures", std::string(SceneLoadSequence::kFinishingStatusFallback), ""}));

  // The second notification first; the camera frames the model two frames
  // after the objects exist, before the model is announced; then the
  // downloads go on.
  auto end = std::vector<std::string>(journal_->end() - 5, journal_->end());
  EXPECT_EQ(end, (std::vector<std::string>{"structures shown", "visibility changed", "focus selection",
                                           "model loaded bone_Ligament_UpperLimb.lt", "resume downloads"}));
  ASSERT_EQ(focus_->frames.size(), 1u);
}

TEST_F(SceneLoadSequenceTest, FramingWaitsTwoFramesAndWithoutItTheLoadEndsAtOnce) {
  // Starts the load directly instead of through Load, so that the handler below is in place before
  // the wait begins.
  auto task = sequence_->LoadAsync(SceneOpenRequest("skin_head", {}, true, false, false), {});
  std::int64_t created = -1;
  notifier_->VisibilityChanged().Add([&] { created = engine::Time::FrameCount(); });
  ASSERT_TRUE(Until([&] { return task.IsCompleted(); }));
  ASSERT_EQ(focus_->frames.size(), 1u);
  // If the objects appear in frame 10, the camera frames them in frame 12. This has to be read
  // before the next load, whose change event overwrites created.
  EXPECT_EQ(focus_->frames[0], created + 2);
  EXPECT_TRUE(Journaled("structures shown").empty()) << "no second notification was asked for";

  // Focus is off, so the list of framings keeps its single entry.
  Load("skin_neck", false, false, false);
  EXPECT_EQ(focus_->frames.size(), 1u);
  EXPECT_EQ(keys_->PreviousContentId(), "skin_head");
  EXPECT_EQ(keys_->RegionKey(), "neck");
}

TEST_F(SceneLoadSequenceTest, KeepingActiveStatesRestoresTheEarlierObjectsAndRegistersNothing) {
  // Registers the model once; the count must still be one after the second load.
  Load("bone_head", false, false, false);
  ASSERT_EQ(registry_->registrations, 1);
  // The pointer is used again after the second load, which therefore has to keep this object and
  // not rebuild it.
  auto mandible = registry_->root->transform().Find("Mandible");
  ASSERT_NE(mandible, nullptr);
  mandible->GetGameObject()->SetActive(false);

  // The instantiator shows the mandible again; the load puts its flag back.
  Load("bone_muscle_head", false, false, true);
  EXPECT_EQ(registry_->registrations, 1);
  EXPECT_FALSE(mandible->GetGameObject()->ActiveSelf());
  // The muscles joined the same root, so the load did create objects although it registered
  // nothing.
  EXPECT_NE(registry_->root->transform().Find("Masseter.lt"), nullptr);
}

TEST_F(SceneLoadSequenceTest, AFailedOrCancelledLoadKeepsTheNewContentIdAndResumesTheDownloads) {
  engine::CancellationTokenSource cancel;
  cancel.Cancel();
  // The token is cancelled before the load starts, yet the steps that come before the assets still
  // take place.
  Load("muscle_trunk", true, true, false, cancel.Token());
  EXPECT_TRUE(task_.IsCanceled());
  // The content id is recorded before assets are asked for and is not rolled back.
  EXPECT_EQ(keys_->ContentId(), "muscle_trunk");
  EXPECT_TRUE(loaded_.empty());
  // Without this step a cancelled load would leave the downloads paused.
  EXPECT_EQ(journal_->back(), "resume downloads");
  EXPECT_EQ(status_.back(), SceneLoadSequence::kAssetsStatusFallback) << "the last status stays";

  journal_->clear();
  // A blank id fails between pausing and resuming, so no "asset keys" line appears. The journal
  // was cleared to show this load alone.
  Load("  ", false, false, false);
  EXPECT_TRUE(task_.IsFaulted()) << "a request without a content id";
  EXPECT_EQ(*journal_, (std::vector<std::string>{"pause downloads", "resume downloads"}));
}

TEST_F(SceneLoadSequenceTest, AdditionalAssetsAreCreatedBesideTheModel) {
  std::vector<float> reports;
  auto progress = std::make_shared<Progress<float>>([&](float value) { reports.push_back(value); });
  EXPECT_TRUE(sequence_->LoadAdditionalAsync({}, progress, {}).IsCompletedSuccessfully());
  // A frame runs before the reports are read, so that one delivered late is still noticed.
  Frames(1);
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(journal_->empty()) << "an empty list touches nothing";

  // The asset keys are given directly, so the content keys are not asked and leave no line in the
  // journal.
  auto task = sequence_->LoadAdditionalAsync({"bone_neck", "vein_neck"}, progress, {});
  ASSERT_TRUE(Until([&] { return task.IsCompleted(); }));
  Frames(1);
  // A finished list, 1.0 on its own scale, arrives as 0.9; the fixed steps 0.9, 0.98 and 1 follow.
  EXPECT_EQ(reports, (std::vector<float>{0.0f, 0.9f, 0.9f, 0.98f, 1.0f})) << "the list's share is scaled to 0.9";
  // The downloads are neither paused nor resumed, and no loaded model is announced.
  EXPECT_EQ(*journal_, (std::vector<std::string>{"visibility changed"}));
  EXPECT_NE(registry_->root->transform().Find("Internal jugular vein.lt"), nullptr);
  EXPECT_EQ(registry_->registrations, 0) << "not registered";
}

TEST_F(SceneLoadSequenceTest, StatusTextsFallBackWhenTheirKeyHasNoText) {
  EXPECT_EQ(sequence_->GetStatusText("missing", "fallback"), "fallback");
  // An entry that holds nothing but a space counts as no text, so it cannot blank out the status.
  localization_->texts["blank"] = " ";
  EXPECT_EQ(sequence_->GetStatusText("blank", "fallback"), "fallback");
  localization_->texts["given"] = "Готово";
  EXPECT_EQ(sequence_->GetStatusText("given", "fallback"), "Готово");
}

// Gives fixed answers: not isolated, nothing to undo, depth zero. Reset is the one call that
// leaves a trace.
class RecordingHistory : public IVisibilityHistory {
 public:
  // The parameter hides the member of the same name inside the initialiser, so the move takes from
  // the parameter.
  explicit RecordingHistory(Journal journal) : journal(std::move(journal)) {}
  bool IsIsolated() const override { return false; }
  void Isolate(const std::vector<std::shared_ptr<engine::GameObject>>&) override {}
  void EndIsolation() override {}
  void SyncWithStepCount() override {}
  bool UndoLastStep() override { return false; }
  int Depth() const override { return 0; }
  void Reset() override { journal->push_back("history reset"); }
  Journal journal;
};

// ShowAll is journalled, while both Hide overloads leave no trace.
class RecordingVisibility : public IObjectVisibilityService {
 public:
  explicit RecordingVisibility(Journal journal) : journal(std::move(journal)) {}
  void Hide(const std::shared_ptr<engine::GameObject>&) override {}
  void Hide(const std::vector<std::shared_ptr<engine::GameObject>>&) override {}
  void ShowAll() override { journal->push_back("show all"); }
  Journal journal;
};

// Replaces ClearSelection so that it writes to the shared journal; the rest comes from the base
// class.
class JournalMultiSelect : public testing::RecordingMultiSelect {
 public:
  explicit JournalMultiSelect(Journal journal) : journal(std::move(journal)) {}
  void ClearSelection() override { journal->push_back("clear selection"); }
  Journal journal;
};

TEST(ViewerResetTest, ResettingTheViewerForgetsTheHistoryShowsAllClearsTheSelectionAndFramesTheModel) {
  auto journal = testing::NewJournal();
  // The four doubles hold the same journal, which makes the order between different services
  // visible.
  ViewerResetService reset(std::make_shared<RecordingVisibility>(journal), std::make_shared<RecordingHistory>(journal),
                           std::make_shared<JournalMultiSelect>(journal), std::make_shared<testing::RecordingFocus>(journal));
  reset.ResetViewer();
  const std::vector<std::string> order = {"history reset", "show all", "clear selection", "focus model"};
  EXPECT_EQ(*journal, order);
  journal->clear();
  // Preloading takes the same four steps as a reset.
  reset.Preload();
  EXPECT_EQ(*journal, order);
}

}  // namespace
}  // namespace velmora
