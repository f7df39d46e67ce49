/*
 * Runs the real main viewer view and presenter against recording doubles bound in the shell's
 * container. A test adds structures, calls OpenViewer, then drives the viewer with Pick, clicks or
 * events and checks the journal, the status notices or the top screen. The doubles share the
 * journal, the key state, the selection and the structure list, so a change made through one is
 * seen by the others that hold it. OpenViewer must come before anything that uses view_ or
 * presenter_.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/prefs/JsonRecordStore.h"
#include "main_viewer/MainViewerPresenter.h"
#include "main_viewer/support/PresenterDoubles.h"
#include "main_viewer/support/ViewerViewTest.h"
#include "scene/regions/RegionKeyState.h"
#include "scene/support/Records.h"
#include "viewer/facade/SceneFacade.h"
#include "viewer/facade/ViewerDoubles.h"
#include "viewer/support/ViewerDoubles.h"

namespace velmora::testing {

// The screens the viewer opens by name, as plain stand-ins.
class HomeScreenView : public ScreenView {};
class ProfileView : public ScreenView {};
class QuizScreenView : public ScreenView {};
class SearchScreenView : public ScreenView {};
class SectionPanelView : public ScreenView {};

// Keeps the last insets the viewer asked for.
class ViewportFocus : public RecordingFocus {
 public:
  using RecordingFocus::RecordingFocus;
  void SetScreenOffset(float x, float y) override { offset = {x, y}; }
  void SetViewportInsets(float left, float bottom) override { insets = {left, bottom}; }
  // Starts at -1 so that a request for zero can be told from no request at all. Neither setter
  // writes to the journal.
  engine::Vector2 offset{-1, -1};
  engine::Vector2 insets{-1, -1};
};

// The main viewer screen with its real view and presenter, opened through
// the navigation, over a scene of stand-in services and a few structures;
// every call the presenter makes on the stand-ins lands in journal_.
class PresenterTest : public ViewerShellTest {
 protected:
  PresenterTest() : ViewerShellTest(false, std::make_shared<RecordingStatus>()) {
    // The status double is created in the base initializer, before this class's fields exist, so
    // it is fetched back from the container here. The cast relies on that argument being a
    // RecordingStatus.
    status_ = std::static_pointer_cast<RecordingStatus>(container_.Resolve<IStatusPanel>());
    keyState_->SetContentId("bone_body");
    // The arguments are matched by position, and the null ones are services this fixture does not
    // supply, so a tested path must not need them. The info state gets a separate journal, so its
    // calls do not appear in journal_.
    auto facade = std::make_shared<SceneFacade>(
        loader_, preloader_, selection_, selected_, nullptr, nullptr, focus_, nullptr, navigator_, regionActions_,
        returns_, visibility_, nullptr, recentPick_, nullptr, colours_, nullptr,
        std::make_shared<JournalInfoState>(NewJournal()), nullptr, nullptr, orbit_, nullptr, keyState_, objects_,
        nullptr);
    container_.Bind<ISceneFacade>().FromInstance(facade);
    container_.Bind<IInputFrameSource>().FromInstance(input_);
    container_.Bind<ISceneToolActions>().FromInstance(tools_);
    container_.Bind<IStructureFinder>().FromInstance(finder_);
    container_.Bind<IRegionStepPanel>().FromInstance(steps_);
    container_.Bind<IContentPackages>().FromInstance(packages_);
    container_.Bind<IStructureObjectList>().To<ComponentStructureList>().AsSingle();
    container_.Bind<IJsonRecordStore>().To<JsonRecordStore>().AsSingle();
    container_.Bind<IDeviceProfile>().FromInstance(device_);
    // The base's OpenViewOnly adds the same screen name with another presenter; tests here use
    // OpenViewer instead.
    registry_->Add(ScreenRegistration::RegisterScreenPair<MainViewerView, MainViewerPresenter>("MainViewerView"));
    AddStandIn<HomeScreenView>("HomeScreenView");
    AddStandIn<ProfileView>("ProfileView");
    AddStandIn<QuizScreenView>("QuizScreenView");
    AddStandIn<SearchScreenView>("SearchScreenView");
    AddStandIn<SectionPanelView>("SectionPanelView");
  }

  template <class TView>
  void AddStandIn(const std::string& key) {
    // One key names both the layout and the screen, so the two must be stored under the same text.
    layouts_->layouts[key] = std::string(kTestLayout);
    registry_->Add(ScreenRegistration::RegisterScreenPair<TView, PresenterOf<TView>>(key));
  }

  // Opens the viewer (by default as a return, so that no tutorial starts).
  void OpenViewer(ScreenArgs args = {true}) {
    Navigation().Open<MainViewerView>(std::move(args));
    const auto& entry = History().History().back();
    // Both pointers are copied before frames run, because the entry is a reference into the
    // history, which may change as the viewer works.
    view_ = std::static_pointer_cast<MainViewerView>(entry.record.view);
    presenter_ = std::static_pointer_cast<MainViewerPresenter>(entry.record.presenter);
    Frames(2);
    // Drops the calls made while opening, so a test sees only what it causes itself. Other
    // records, such as the status notices and the navigator's shown list, are kept.
    journal_->clear();
  }

  // A structure of the model with its record (its id is the type word, '_'
  // and the name).
  std::shared_ptr<engine::GameObject> AddStructure(const std::string& name, const std::string& type = "bone") {
    // AddStructure("femur") gives the type bone and the id bone_femur.
    auto record = WithId(Record(name, type), type + "_" + name);
    auto object = engine::GameObject::Create(name);
    object->AddComponent<StructureInfoComponent>(std::make_shared<StructureRecord>(record));
    // The finder reads this list at each lookup, so a structure added after the viewer opened can
    // be found at once.
    objects_->structures.push_back(object);
    return object;
  }

  // A click on a structure as the selection service reports it.
  void Pick(const std::shared_ptr<engine::GameObject>& object) {
    // Selects first, so handlers of the event already find the new selection in place.
    selection_->Select(object);
    selection_->selectionChanged.Invoke(object);
  }

  // The screen on top of the history, and its arguments.
  std::string TopScreen() { return History().History().back().record.registration->Name(); }
  const ScreenArgs& TopArgs() { return History().History().back().args; }
  // Matches a whole phrase: "finder select femur" does not match the entry that ends in focus. It
  // says nothing about order or count.
  bool Journaled(const std::string& call) {
    return std::find(journal_->begin(), journal_->end(), call) != journal_->end();
  }

  // Declared before the doubles because field initializers run in declaration order and copy this
  // pointer. Empty the vector in place, as OpenViewer does; a new vector here would leave the
  // doubles writing to the old one.
  CallJournal journal_ = std::make_shared<std::vector<std::string>>();
  std::shared_ptr<RecordingStatus> status_;
  std::shared_ptr<RegionKeyState> keyState_ = std::make_shared<RegionKeyState>(std::string(), std::string());
  std::shared_ptr<FakeObjectRegistry> objects_ = std::make_shared<FakeObjectRegistry>();
  std::shared_ptr<FakeSelectedSet> selected_ = std::make_shared<FakeSelectedSet>();
  std::shared_ptr<FakeSelection> selection_ = std::make_shared<FakeSelection>(selected_);
  std::shared_ptr<ViewportFocus> focus_ = std::make_shared<ViewportFocus>(journal_);
  std::shared_ptr<FakeOrbitCamera> orbit_ = std::make_shared<FakeOrbitCamera>();
  // Shares keyState_, so showing types changes the content id the facade reports from.
  std::shared_ptr<LayerNavigator> navigator_ = std::make_shared<LayerNavigator>(keyState_);
  std::shared_ptr<JournalRegionActions> regionActions_ = std::make_shared<JournalRegionActions>(journal_);
  std::shared_ptr<JournalReturnTargets> returns_ = std::make_shared<JournalReturnTargets>(journal_);
  std::shared_ptr<JournalVisibility> visibility_ = std::make_shared<JournalVisibility>(journal_);
  std::shared_ptr<JournalRecentPick> recentPick_ = std::make_shared<JournalRecentPick>(journal_);
  std::shared_ptr<JournalColourCoding> colours_ = std::make_shared<JournalColourCoding>(journal_);
  std::shared_ptr<JournalSceneLoader> loader_ = std::make_shared<JournalSceneLoader>(journal_);
  std::shared_ptr<JournalPreloader> preloader_ = std::make_shared<JournalPreloader>(journal_);
  std::shared_ptr<ManualInputSource> input_ = std::make_shared<ManualInputSource>();
  std::shared_ptr<JournalToolActions> tools_ = std::make_shared<JournalToolActions>(journal_);
  // Captures the registry pointer rather than its list, and returns a copy of the structures as
  // they are at the call.
  std::shared_ptr<ListStructureFinder> finder_ = std::make_shared<ListStructureFinder>(
      journal_, [objects = objects_] { return objects->structures; }, selection_);
  std::shared_ptr<JournalStepPanel> steps_ = std::make_shared<JournalStepPanel>(journal_);
  std::shared_ptr<JournalPackages> packages_ = std::make_shared<JournalPackages>(journal_);
  std::shared_ptr<FixedDeviceProfile> device_ = std::make_shared<FixedDeviceProfile>(false, false);
  std::shared_ptr<MainViewerPresenter> presenter_;
};

}  // namespace velmora::testing
