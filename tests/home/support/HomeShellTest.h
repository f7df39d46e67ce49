#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/prefs/JsonRecordStore.h"
#include "home/HomeScreens.h"
#include "home/IHomeQuizSource.h"
#include "home/ItemOpenerPresenter.h"
#include "learning/IEntryCatalog.h"
#include "learning/StructureGroupResolver.h"
#include "main_viewer/support/PresenterDoubles.h"
#include "main_viewer/support/ViewerViewTest.h"
#include "scene/regions/RegionKeyState.h"
#include "scene/support/Records.h"
#include "scene/support/SceneDoubles.h"
#include "viewer/facade/SceneFacade.h"
#include "viewer/facade/ViewerDoubles.h"
#include "viewer/support/ViewerDoubles.h"

namespace velmora::testing {

// A scene loader the test steers: a load reports what the test scripted,
// then waits until the test finishes (or fails) it.
class ScriptedSceneLoader : public ISceneLoader {
 public:
  engine::Event<float>& LoadProgressChanged() override { return progress; }
  engine::Event<const std::string&>& LoadStatusChanged() override { return status; }
  engine::Event<const ModelLoadResult&>& ModelLoaded() override { return loaded; }
  // Records the request and then suspends until Finish or a cancellation settles the source.
  // Finish(true) raises ModelLoaded with the request's content id and payload before the task
  // completes; Finish(false) makes the task throw and ModelLoaded stays silent.
  engine::Task<void> LoadAsync(SceneOpenRequest request, engine::CancellationToken token) override {
    requests.push_back(request);
    pending = std::make_shared<engine::TaskCompletionSource<bool>>();
    // The coroutine keeps its own reference, because Finish moves pending away and a later load
    // replaces it while this one may still be waiting.
    auto wait = pending;
    auto registration = token.Register([wait] { wait->TrySetCanceled(); });
    bool ok = co_await wait->GetTask();
    if (!ok) throw std::runtime_error("the asset bundle is damaged");
    ModelLoadResult result{request.ContentId(), {}, request.Payload()};
    loaded.Invoke(result);
  }
  // Waits like LoadAsync, but records only the names, reports 0.5 once before suspending and
  // raises no ModelLoaded. Both loads use the same pending member, so Finish settles the one
  // started last; an earlier load still waiting can then be ended only through its token.
  engine::Task<void> LoadAdditionalAsync(std::vector<std::string> names, ProgressPtr<float> reporter,
                                         engine::CancellationToken token) override {
    additional.push_back(names);
    pending = std::make_shared<engine::TaskCompletionSource<bool>>();
    auto wait = pending;
    auto registration = token.Register([wait] { wait->TrySetCanceled(); });
    ReportTo(reporter, 0.5f);
    bool ok = co_await wait->GetTask();
    if (!ok) throw std::runtime_error("the structures could not be loaded");
  }
  // Ends the running load: successfully or with a failure.
  void Finish(bool ok = true) {
    // Moving the source out first leaves pending null, so a second Finish does nothing, and a load
    // started while this one resumes can store its own source without losing it.
    auto wait = std::move(pending);
    if (wait) wait->TrySetResult(ok);
  }

  std::vector<SceneOpenRequest> requests;
  std::vector<std::vector<std::string>> additional;
  std::shared_ptr<engine::TaskCompletionSource<bool>> pending;
  // The loader does not raise progress or status by itself; a test invokes these two to play the
  // reports of a load.
  engine::Event<float> progress;
  engine::Event<const std::string&> status;
  engine::Event<const ModelLoadResult&> loaded;
};

// The catalogue's entries by id.
class TableEntryCatalog : public learning::IEntryCatalog {
 public:
  // Returns the first entry with the id, or null when there is none. Add does not reject a
  // repeated id, so the earlier entry hides the later one.
  learning::CatalogEntryPtr GetEntry(std::string_view id) override {
    for (const auto& entry : entries) {
      if (entry->Id == id) return entry;
    }
    return nullptr;
  }
  const std::vector<learning::CatalogEntryPtr>& Entries() override { return entries; }
  void Add(std::string id, std::vector<std::string> keys) {
    auto entry = std::make_shared<learning::CatalogEntry>();
    entry->Id = std::move(id);
    entry->ContentIds = std::move(keys);
    entries.push_back(entry);
  }
  std::vector<learning::CatalogEntryPtr> entries;
};

// Quizzes by id, and the latest one.
class TableQuizSource : public IHomeQuizSource {
 public:
  std::optional<HomeQuizInfo> TryGetQuiz(const std::string& id) override {
    for (const auto& quiz : quizzes) {
      if (quiz.QuizId == id) return quiz;
    }
    return std::nullopt;
  }
  std::optional<HomeQuizInfo> GetLatestQuiz() override {
    if (quizzes.empty()) return std::nullopt;
    // Latest means last in the vector: the order in which a test adds quizzes decides, and nothing
    // in the quiz is compared.
    return quizzes.back();
  }
  std::vector<HomeQuizInfo> quizzes;
};

// The screens the home flow opens by name, as plain stand-ins.
class StartView : public ScreenView {};
class StoriesView : public ScreenView {};
class EntryListView : public ScreenView {};
class GalleryView : public ScreenView {};
class MainViewerView : public ScreenView {};
class QuizScreenView : public ScreenView {};
class LessonScreenView : public ScreenView {};

// The UI shell with the loading screen driven by the item opener over a
// scene of stand-ins (scripted loader, journaled camera, pivot and focus),
// a small structure catalogue and catalogue, and stand-in screens for where
// the flow ends. The history starts on a "Start" screen to come back to.
class HomeShellTest : public ViewerShellTest {
 protected:
  // With realLocalization the application's texts from the assets are used.
  explicit HomeShellTest(bool realLocalization = false)
      : ViewerShellTest(realLocalization, std::make_shared<RecordingStatus>()) {
    // The cast is unchecked: it holds only while IStatusPanel is bound to the RecordingStatus
    // handed to the base constructor.
    status_ = std::static_pointer_cast<RecordingStatus>(container_.Resolve<IStatusPanel>());
    // The parts are passed by position. Loader, focus, camera, pivot, key state and objects are
    // supplied and the rest are null, so a flow that needs another scene service needs a double at
    // that service's position.
    auto facade = std::make_shared<SceneFacade>(
        loader_, nullptr, nullptr, nullptr, nullptr, nullptr, focus_, nullptr, nullptr, nullptr, nullptr, nullptr,
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, camera_, pivot_, keyState_, objects_,
        nullptr);
    container_.Bind<ISceneFacade>().FromInstance(facade);
    // The bindings hand out the fixture's own objects, so entries and quizzes a test adds later
    // are visible through them.
    container_.Bind<learning::IEntryCatalog>().FromInstance(entries_);
    container_.Bind<StructureCatalog>().FromInstance(structures_);
    container_.Bind<learning::IStructureGroupResolver>().FromInstance(
        std::make_shared<learning::StructureGroupResolver>(structures_));
    AddStandIn<StartView>("Start");
    AddStandIn<MainViewerView>("MainViewerView");
    AddStandIn<QuizScreenView>("QuizScreenView");
    AddStandIn<LessonScreenView>("LessonScreenView");
    AddStandIn<StoriesView>("StoriesView");
    AddStandIn<EntryListView>("EntryListView");
    AddStandIn<GalleryView>("GalleryView");
    container_.Bind<IJsonRecordStore>().To<JsonRecordStore>().AsSingle();
    container_.Bind<IHomeQuizSource>().FromInstance(quizzes_);
  }

  template <class TView>
  void AddStandIn(const std::string& key) {
    // The layout is stored under the same key as the registration, so the two have to change
    // together.
    layouts_->layouts[key] = std::string(kTestLayout);
    registry_->Add(ScreenRegistration::RegisterScreenPair<TView, PresenterOf<TView>>(key));
  }

  // Registers the home subsystem's screens (ahead of the shell's loading
  // screen, as the application does) and opens the start screen.
  void UseItemOpener() {
    // The home screens go into an empty registry first and the shell's entries follow, since
    // adding them to the existing registry would put them last. The result is then moved into the
    // same registry object, so whoever holds that object sees the new list.
    ScreenRegistry fresh;
    HomeScreens::AddScreens(fresh);
    for (const auto& entry : registry_->Entries()) fresh.Add(*entry);
    *registry_ = std::move(fresh);
    Navigation().Open<StartView>();
    Frames(1);
  }

  std::string TopScreen() { return History().History().back().record.registration->Name(); }
  // The reference points into the history's last entry, so read it before navigating further. Like
  // TopScreen, it needs at least one opened screen, as back() on an empty list is undefined.
  const ScreenArgs& TopArgs() { return History().History().back().args; }
  // Walks the history from its front and returns the first match, which need not be the top
  // screen; null when no loading view is there.
  std::shared_ptr<LoadingScreenView> LoadingView() {
    for (const auto& entry : History().History()) {
      if (auto view = std::dynamic_pointer_cast<LoadingScreenView>(entry.record.view)) return view;
    }
    return nullptr;
  }
  std::shared_ptr<ItemOpenerPresenter> Opener() {
    for (const auto& entry : History().History()) {
      if (auto presenter = std::dynamic_pointer_cast<ItemOpenerPresenter>(entry.record.presenter)) return presenter;
    }
    return nullptr;
  }

  // Declared ahead of the doubles built with it: members are initialised in declaration order, so
  // the journal must exist before focus, camera and pivot.
  Journal journal_ = NewJournal();
  std::shared_ptr<RecordingStatus> status_;
  std::shared_ptr<ScriptedSceneLoader> loader_ = std::make_shared<ScriptedSceneLoader>();
  std::shared_ptr<RecordingFocus> focus_ = std::make_shared<RecordingFocus>(journal_);
  std::shared_ptr<JournalOrbitCamera> camera_ = std::make_shared<JournalOrbitCamera>(journal_);
  std::shared_ptr<JournalPivotService> pivot_ = std::make_shared<JournalPivotService>(journal_);
  std::shared_ptr<RegionKeyState> keyState_ = std::make_shared<RegionKeyState>(std::string(), std::string());
  std::shared_ptr<FakeObjectRegistry> objects_ = std::make_shared<FakeObjectRegistry>();
  std::shared_ptr<TableQuizSource> quizzes_ = std::make_shared<TableQuizSource>();
  std::shared_ptr<TableEntryCatalog> entries_ = std::make_shared<TableEntryCatalog>();
  // The first two records share "legbones", but their regions are written "leg" and "Leg, ", so
  // code that puts both in one region has to ignore case, the comma and the blank. Skull stands
  // apart with "head".
  std::shared_ptr<StructureCatalog> structures_ = std::make_shared<StructureCatalog>(std::vector<StructureRecord>{
      WithRegions(Record("Femur.lt", "bone", "legbones"), "leg"), WithRegions(Record("Tibia.lt", "bone", "legbones"), "Leg, "),
      WithRegions(Record("Skull", "bone"), "head")});

  static StructureRecord WithRegions(StructureRecord record, std::string regions) {
    record.Regions = std::move(regions);
    return record;
  }
};

}  // namespace velmora::testing
