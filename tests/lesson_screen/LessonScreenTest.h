/*
 * Provides recording fakes for the lesson screen's services and a fixture that runs the real
 * screen, navigation, settings, progress store and scene on top of them. The fixture's constructor
 * binds fakes and real services into one container, builds the scene objects and then runs the two
 * installers. OpenLesson navigates to the lesson and keeps its view and presenter, which the
 * element helpers need, so it comes before them in a test. Tests feed input through the fakes'
 * public fields and events and read results from the lists they record. On teardown the history is
 * disposed before the container and the fakes go.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiEvents.h"
#include "learning/MarkdownRichTextConverter.h"
#include "learning/ProgressStore.h"
#include "learning/UnavailableItemRecordStore.h"
#include "lesson_screen/LessonScreenPresenter.h"
#include "lesson_screen/LessonScreenView.h"
#include "main_viewer/support/PresenterDoubles.h"
#include "root/SceneServicesInstaller.h"
#include "root/ViewerServicesInstaller.h"
#include "scene/regions/RegionAnchorRegistry.h"
#include "scene/support/SceneDoubles.h"
#include "support/EngineTest.h"
#include "ui/ShellTestSupport.h"
#include "ui/localization/LocalizationService.h"
#include "ui/navigation/NavigationService.h"
#include "ui/screens/PanelFactory.h"
#include "ui/screens/ScreenFactory.h"
#include "ui/screens/ShellScreens.h"
#include "ui/screens/UiHost.h"
#include "ui/status/StatusPanelService.h"
#include "ui/theme/ThemeController.h"
#include "viewer/camera/CameraPivotService.h"
#include "viewer/camera/OrbitCameraController.h"
#include "viewer/input/InputManager.h"
#include "viewer/pins/PlacementListComponent.h"
#include "viewer/support/ViewerDoubles.h"

namespace velmora::testing {

using learning::CatalogEntry;
using learning::CatalogEntryPtr;
using learning::LessonTime;

// The vector is open to tests, which add, replace or clear entries before opening a lesson.
class FakeEntries final : public learning::IEntryCatalog {
 public:
  // Ids match without regard to case and the first match wins, so an entry added later under the
  // same id is not found. An unknown id gives null.
  CatalogEntryPtr GetEntry(std::string_view id) override {
    for (const auto& entry : entries) {
      if (engine::text::EqualsIgnoreCase(entry->Id, id)) return entry;
    }
    return nullptr;
  }
  const std::vector<CatalogEntryPtr>& Entries() override { return entries; }
  std::vector<CatalogEntryPtr> entries;
};

// Sections exist here through their rows alone: filling rows is enough for lookups by entry, while
// descriptors stay empty unless a test fills them.
class FakeSections final : public learning::IContentCatalog {
 public:
  engine::Event<>& CatalogChanged() override { return changed; }
  std::string CatalogVersion() const override { return "test"; }
  bool IsRemoteContent() const override { return false; }
  const std::vector<learning::SectionDescriptor>& Sections() const override { return descriptors; }
  learning::SectionDescriptor GetSection(std::string_view) const override { return {}; }
  // Returns a reference, so an unknown id is answered with a member that lives as long as the
  // fake, not with a temporary.
  const std::vector<learning::SectionEntry>& GetSectionEntries(std::string_view id) const override {
    auto found = rows.find(std::string(id));
    return found == rows.end() ? empty : found->second;
  }
  // Searches the sections in the order of their ids, as the map sorts them. An entry listed in two
  // sections, say a and b, is reported in a. When nothing matches, sectionId keeps the value the
  // caller gave it.
  bool TryGetSectionIdOfEntry(std::string_view entryId, std::string& sectionId) const override {
    for (const auto& [id, list] : rows) {
      for (const auto& row : list) {
        if (engine::text::EqualsIgnoreCase(row.Id(), entryId)) {
          sectionId = id;
          return true;
        }
      }
    }
    return false;
  }
  std::string GetSectionTitleKey(std::string_view) const override { return {}; }
  std::string GetSectionSubtitleKey(std::string_view) const override { return {}; }
  std::string GetEntryTitleKey(std::string_view) const override { return {}; }
  // Completes at once, so nothing that awaits the catalogue has to wait for a frame.
  engine::Task<void> LoadCatalogAsync(engine::CancellationToken) override { return engine::CompletedTask(); }
  engine::Event<> changed;
  std::vector<learning::SectionDescriptor> descriptors;
  std::map<std::string, std::vector<learning::SectionEntry>> rows;
  // Stands for the rows of an unknown section and has to stay empty.
  std::vector<learning::SectionEntry> empty;
};

// A clip of the given length; loads wait for the test when `hold` is set.
class FakeNarration final : public learning::INarrationPlayer {
 public:
  engine::Event<LessonTime, LessonTime, float>& ProgressChanged() override { return progress; }
  engine::Event<>& Completed() override { return completed; }
  // Zero until a load has succeeded, whatever length says, just as a player without a clip has no
  // duration.
  LessonTime Duration() const override { return loaded ? length : LessonTime::zero(); }
  LessonTime Position() const override { return loaded ? position : LessonTime::zero(); }
  bool IsLoaded() const override { return loaded; }
  bool IsPlaying() const override { return playing; }
  // The id is recorded before the outcome is chosen, so failed and waiting loads are counted too.
  // The cancellation token is ignored: a held load ends when the test answers it.
  engine::Task<bool> LoadAsync(std::string id, engine::CancellationToken) override {
    loads.push_back(id);
    if (hold) {
      pending = std::make_shared<engine::TaskCompletionSource<bool>>();
      return pending->GetTask();
    }
    // Without hold the task is already complete when it is returned, and available decides both
    // the result and the loaded state.
    loaded = available;
    return engine::FromResult(available);
  }
  // Ends a load held back by hold; one must be waiting, as pending is used unchecked. The loaded
  // flag is set before the result, because code resumed by the result may ask for the duration at
  // once. Moving pending out first leaves the field free for a new load started from there.
  void Answer(bool ok) {
    loaded = ok;
    auto p = std::move(pending);
    p->SetResult(ok);
  }
  // Sets the flag and raises no event. Tests raise progress and completed themselves, which keeps
  // playback independent of real time.
  void Play() override { playing = true; }
  void Pause() override { playing = false; }
  // Positions past the end are cut to the clip's length: with 100 seconds, a seek to 150 gives
  // 100.
  void Seek(LessonTime time) override { position = std::min(time, length); }
  // Rewinds to the start, unlike Pause, which keeps the position.
  void Stop() override {
    playing = false;
    position = LessonTime::zero();
  }
  // Carries the elapsed time, the remaining time and the fraction played, for example 25 s, 75 s
  // and 0.25 for the default clip. Raising it does not change position.
  engine::Event<LessonTime, LessonTime, float> progress;
  engine::Event<> completed;
  // In seconds, so the default clip is shown as 1:40.
  LessonTime length{100};
  LessonTime position{0};
  bool available = true;
  bool loaded = false;
  bool playing = false;
  // While this is set, available has no effect: the value passed to Answer decides whether the
  // load succeeds.
  bool hold = false;
  std::shared_ptr<engine::TaskCompletionSource<bool>> pending;
  std::vector<std::string> loads;
};

// Calls that act on the lesson go into one journal in the order they arrive. Progress and time
// reports have lists of their own, so frequent ticks do not bury the last jump or start that a
// test looks for at the journal's end.
class FakeTimeline final : public learning::ILessonTimelinePlayer {
 public:
  engine::Event<const CatalogEntry&>& LessonStarted() override { return started; }
  engine::Event<>& LessonStopped() override { return stopped; }
  engine::Event<const std::string&>& CaptionChanged() override { return caption; }
  engine::Event<bool>& BusyChanged() override { return busy; }
  // Records the call without raising started; a test that needs the event raises it itself.
  void StartLesson(std::string_view id) override { journal.push_back("start " + std::string(id)); }
  void SetViewVariant(int variant) override { journal.push_back("variant " + std::to_string(variant)); }
  void StopLesson() override { journal.push_back("stop"); }
  void JumpToCue(std::string_view target) override { journal.push_back("jump " + std::string(target)); }
  void SetLessonProgress(float progress) override { progresses.push_back(progress); }
  // Stored as plain seconds, unlike the cue table, whose values are milliseconds.
  void OnLessonTime(LessonTime time) override { times.push_back(time.count()); }
  // Each call replaces the table, so cueTimes holds the latest one, while the journal keeps a line
  // for every call.
  void SetCueTimes(std::string_view id, const learning::CueTimeTable& table) override {
    journal.push_back("cues " + std::string(id));
    cueTimes = table;
  }
  engine::Event<const CatalogEntry&> started;
  engine::Event<> stopped;
  engine::Event<const std::string&> caption;
  engine::Event<bool> busy;
  std::vector<std::string> journal;
  std::vector<float> progresses;
  std::vector<double> times;
  learning::CueTimeTable cueTimes;
};

class FakeCues final : public learning::ICueListSource {
 public:
  // Keys are matched exactly, including case, unlike the ids in FakeEntries. An unknown key gives
  // an empty list, the same as an item without explicit cues.
  std::vector<learning::ExplicitCue> GetCues(std::string_view key) override {
    auto found = cues.find(std::string(key));
    return found == cues.end() ? std::vector<learning::ExplicitCue>{} : found->second;
  }
  void SetCues(std::string_view key, const std::vector<learning::ExplicitCue>& list) override {
    cues[std::string(key)] = list;
  }
  std::map<std::string, std::vector<learning::ExplicitCue>> cues;
};

// Pictures by reference; every request waits until the test answers it or
// its token is cancelled (then the task is cancelled, as the cache's is).
class FakeImages final : public learning::IRemoteImageCache {
 public:
  using Answer = engine::TaskCompletionSource<std::shared_ptr<engine::Texture2D>>;
  // Never finds a picture, so each request has to go through GetImageAsync, where the test
  // controls the answer.
  bool TryGetCached(std::string_view, std::shared_ptr<engine::Texture2D>&) override { return false; }
  // Each call adds one reference and one answer, so both lists share an index: answers[1] belongs
  // to references[1].
  engine::Task<std::shared_ptr<engine::Texture2D>> GetImageAsync(std::string reference,
                                                                  engine::CancellationToken token) override {
    references.push_back(reference);
    auto answer = std::make_shared<Answer>();
    answers.push_back(answer);
    // The callback holds the answer weakly and does not keep it alive; the answers list does that.
    // If the answer is already gone, cancelling does nothing.
    std::weak_ptr<Answer> weak = answer;
    registrations.push_back(token.Register([weak] {
      // The Try form matters because a token may be cancelled after the test has answered; the
      // earlier result then stands.
      if (auto held = weak.lock()) held->TrySetCanceled();
    }));
    return answer->GetTask();
  }
  std::vector<std::string> references;
  std::vector<std::shared_ptr<Answer>> answers;
  std::vector<engine::CancellationRegistration> registrations;
};

// Names pass through unless they name one of the groups.
class FakeGroups final : public learning::IStructureGroupResolver {
 public:
  // The members come out in the order of the given names, then in the order of each group's list.
  // Duplicates are kept: a group of two parts named twice gives four names.
  std::vector<std::string> ExpandNames(const std::vector<std::string>& names) override {
    std::vector<std::string> out;
    for (const auto& name : names) {
      auto found = groups.find(name);
      if (found != groups.end()) out.insert(out.end(), found->second.begin(), found->second.end());
    }
    return out;
  }
  learning::LessonTargetFlags GetTargetFlags(std::string_view) override { return {}; }
  // Group name to the names of its parts; the lookup is exact, including case.
  std::map<std::string, std::vector<std::string>> groups;
};

// Flattens each lesson report into one line, so a test can compare a whole session with a list of
// strings. UI actions and screen views are dropped, which keeps such a list limited to the
// lesson's own events.
class LessonAnalytics final : public IAnalyticsService {
 public:
  void ReportUiAction(std::string_view) override {}
  void ReportScreenShown(std::string_view) override {}
  // An empty section leaves two spaces in a row, as in "opened arm-2  Lesson arm-2 2", and
  // expected strings must contain both.
  void ReportLessonOpened(std::string_view id, std::string_view section, std::string_view title, int32_t number) override {
    events.push_back("opened " + std::string(id) + " " + std::string(section) + " " + std::string(title) + " " +
                     std::to_string(number));
  }
  // Section and number are left out of the line; the ids of the item left and the item opened are
  // kept.
  void ReportNextLessonOpened(std::string_view id, std::string_view next, std::string_view, int32_t) override {
    events.push_back("next " + std::string(id) + " " + std::string(next));
  }
  void ReportLessonCompleted(std::string_view id, std::string_view, std::string_view source, int32_t) override {
    events.push_back("completed " + std::string(id) + " " + std::string(source));
  }
  // The completed flag is written as done or open, between the seconds and the reason: "closed
  // arm-2 0 done next_item".
  void ReportLessonClosed(std::string_view id, std::string_view, int32_t seconds, bool completed,
                          std::string_view reason) override {
    events.push_back("closed " + std::string(id) + " " + std::to_string(seconds) + " " + (completed ? "done" : "open") +
                     " " + std::string(reason));
  }
  std::vector<std::string> events;
};

// The catalogue's entry list, as far as the lesson screen sees it.
class EntryListView : public ScreenView {};

// The lesson screen in the application's shell (layouts from the assets, a
// 1280 x 800 screen, the application's localization), over the installed
// scene services and the generated sample model, with fakes for the
// catalogue, the narration and the lesson timeline.
class LessonScreenTest : public EngineTest {
 protected:
  // The registry and the screen size are set up first, then the bindings, then the scene objects,
  // and the installers run last, as they are handed the filled container and the model's root.
  LessonScreenTest() {
    engine::Screen::SetSize(1280, 800);
    registry_->Add(ShellScreens::LoadingScreen());
    ShellScreens::AddPanelsAndRoutes(*registry_);
    registry_->Add(ScreenRegistration::RegisterScreenPair<LessonScreenView, LessonScreenPresenter>("LessonScreenView"));
    registry_->Add(ScreenRegistration::RegisterScreenPair<EntryListView, PresenterOf<EntryListView>>("EntryListView"));
    // This screen exists in the tests alone and has no layout among the assets, so it is given an
    // inline one.
    layouts_->layouts["EntryListView"] = std::string(kTestLayout);
    auto& c = container_;
    c.Bind<ILogService>().FromInstance(log_);
    c.Bind<IAnalyticsService>().FromInstance(analytics_);
    c.Bind<ILocalizationService>().To<LocalizationService>().AsSingle();
    c.Bind<ScreenRegistry>().FromInstance(registry_);
    c.Bind<INavigationService>().To<NavigationService>().AsSingle();
    // Created on first use and then shared, because the binding is a single one made from a
    // method.
    c.Bind<UiHost>().FromMethod([](engine::Container&) { return UiHost::FindOrCreate(); }).AsSingle();
    c.Bind<IScreenLayoutProvider>().FromInstance(layouts_);
    c.Bind<IScreenFactory>().To<ScreenFactory>().AsSingle();
    c.Bind<IPanelFactory>().To<PanelFactory>().AsSingle();
    c.Bind<IStatusPanel>().FromInstance(status_);
    // The real store and service are used so that tests can tell the settings in memory from those
    // written by a save.
    c.Bind<ISettingsStore>().To<SettingsStore>().AsSingle();
    c.Bind<ISettingsService>().To<SettingsService>().AsSingle();
    c.Bind<ThemeController>().FromMethod([](engine::Container& k) { return ThemeController::FindOrCreate(k); }).AsSingle();
    c.Bind<ISoundPlayer>().FromInstance(sounds_);
    c.Bind<IDeviceProfile>().FromInstance(device_);
    c.Bind<learning::IEntryCatalog>().FromInstance(entries_);
    c.Bind<learning::IContentCatalog>().FromInstance(sections_);
    c.Bind<learning::INarrationPlayer>().FromInstance(narration_);
    c.Bind<learning::ILessonTimelinePlayer>().FromInstance(timeline_);
    c.Bind<learning::ICueListSource>().FromInstance(cues_);
    c.Bind<learning::IStructureGroupResolver>().FromInstance(groups_);
    c.Bind<learning::IRemoteImageCache>().FromInstance(images_);
    c.Bind<learning::IMarkdownService>().To<learning::MarkdownRichTextConverter>().AsSingle();
    // Also the real one: resume records and completions are checked as the application would keep
    // them.
    c.Bind<learning::IProgressStore>().To<learning::ProgressStore>().AsSingle();
    c.Bind<learning::IItemRecordStore>().To<learning::UnavailableItemRecordStore>().AsSingle();
    auto scene = engine::GameObject::Create("Scene");
    scene->AddComponent<RegionAnchorRegistry>();
    scene->AddComponent<PlacementListComponent>();
    auto camera = scene->AddComponent<engine::Camera>();
    scene->SetTag("MainCamera");
    // Stands at head height five units in front of the origin and looks back along negative z,
    // towards the model.
    camera->GetTransform()->SetPositionAndRotation({0, 1.2f, 5}, engine::Quaternion::LookRotation({0, 0, -1}));
    auto viewer = engine::GameObject::Create("Viewer");
    viewer->AddComponent<InputManager>();
    viewer->AddComponent<OrbitCameraController>();
    viewer->AddComponent<CameraPivotService>();
    modelRoot_ = engine::GameObject::Create("Model");
    // The root's transform is passed as the place for the model, and ModelParts later counts the
    // children there.
    SceneServicesInstaller(c, SceneInstallerSettings::WithBuiltInTexts(modelRoot_->GetTransform())).InstallBindings();
    ViewerServicesInstaller(c).InstallBindings();
  }

  // The screens' presenters hold services that hold the navigation: the
  // history goes first.
  ~LessonScreenTest() override { History().DisposeAll(); }

  // Builds a playable entry whose title follows from its id: arm-1 becomes "Lesson arm-1". The
  // default part gives the scene something to load, so a test can see parts appear and go away.
  static CatalogEntryPtr Entry(std::string id, int index, std::string body,
                               std::vector<std::string> parts = {"bone_upperlimb.lt"}) {
    auto entry = std::make_shared<CatalogEntry>();
    entry->Id = id;
    entry->Index = index;
    entry->Title = "Lesson " + id;
    entry->Body = std::move(body);
    entry->ContentIds = std::move(parts);
    return entry;
  }

  // Opens the lesson screen as the item opener does and lets it settle.
  void OpenLesson(const std::string& id, bool sceneReady = false, int frames = 30) {
    Navigation().OpenScreenByName("LessonScreenView", {id, sceneReady});
    // The view and presenter are taken before any frame runs, while the lesson is sure to be the
    // newest record. Later frames may change the history, so the reference is not used after this
    // point.
    auto& top = History().History().back().record;
    view_ = std::static_pointer_cast<LessonScreenView>(top.view);
    presenter_ = std::static_pointer_cast<LessonScreenPresenter>(top.presenter);
    Frames(frames);
    // The opening ends with the timeline's start, after the scene's load.
    if (auto item = presenter_->CurrentItem()) {
      const std::string started = "start " + item->Id;
      // The scene's load may take longer than the given frames, so the wait goes on until the
      // timeline has been started for the item really shown, which for an unknown id is another
      // one than asked for. The journal is not cleared between openings: opening the same item
      // again finds the earlier line and does not wait.
      Until([&] { return std::find(timeline_->journal.begin(), timeline_->journal.end(), started) != timeline_->journal.end(); });
    }
  }

  // Looks in the view of the last OpenLesson, even if another screen is on top by now. The result
  // is null when no element has the name.
  std::shared_ptr<engine::ui::VisualElement> Q(std::string_view name) { return view_->DocumentRoot()->Q(name); }
  // A missing label gives a marker text, so the comparison fails with a readable message where a
  // null pointer would crash.
  std::string TextOf(std::string_view name) {
    auto label = view_->DocumentRoot()->Q<engine::ui::TextElement>(name);
    return label ? label->Text() : std::string("<missing>");
  }
  bool Shown(std::string_view name) {
    // Both the style set in code and the computed one must allow display, so an element hidden by
    // a style sheet counts as hidden too. Parents are not looked at: a shown element in a hidden
    // panel still gives true.
    auto element = Q(name);
    return element && element->Style().display.value() != engine::ui::DisplayStyle::None &&
           element->GetComputedStyle().display != engine::ui::DisplayStyle::None;
  }
  void ClickButton(std::string_view name) {
    auto button = view_->DocumentRoot()->Q<engine::ui::Button>(name);
    // A failed assertion leaves this helper alone; the calling test goes on with its next line.
    ASSERT_TRUE(button) << name;
    // Raises the event directly, without pointer input, so a click here says nothing about whether
    // the button is enabled or can be reached.
    button->Clicked().Invoke();
  }
  // The labels of the rendered text, in order.
  std::vector<std::shared_ptr<engine::ui::Label>> TextLabels() {
    // Filters by the renderer's own label class, which leaves out other labels inside the
    // container.
    return Q(LessonScreenView::kTextContainer)->Query<engine::ui::Label>({}, LessonTextRenderer::kLabelClass);
  }
  // Counts direct children alone; zero means that the lesson's parts were given back.
  int ModelParts() { return modelRoot_->transform().GetChildCount(); }
  // Needs at least one screen in the history, since the last record is read unchecked.
  std::string TopScreen() { return History().History().back().record.registration->Name(); }

  INavigationService& Navigation() { return *container_.Resolve<INavigationService>(); }
  // The cast relies on the constructor binding INavigationService to NavigationService; change
  // both together.
  NavigationService& History() { return static_cast<NavigationService&>(Navigation()); }
  ISettingsService& Settings() { return *container_.Resolve<ISettingsService>(); }
  learning::IProgressStore& Progress() { return *container_.Resolve<learning::IProgressStore>(); }
  ISceneFacade& Scene() { return *container_.Resolve<ISceneFacade>(); }

  // These members are created before the constructor's body runs, which binds the same objects. A
  // change a test makes here is therefore seen by the screen as well.
  std::shared_ptr<RecordingLog> log_ = std::make_shared<RecordingLog>();
  std::shared_ptr<LessonAnalytics> analytics_ = std::make_shared<LessonAnalytics>();
  std::shared_ptr<InlineLayouts> layouts_ = std::make_shared<InlineLayouts>();
  std::shared_ptr<ScreenRegistry> registry_ = std::make_shared<ScreenRegistry>();
  std::shared_ptr<RecordingStatus> status_ = std::make_shared<RecordingStatus>();
  std::shared_ptr<RecordingSounds> sounds_ = std::make_shared<RecordingSounds>();
  std::shared_ptr<FixedDeviceProfile> device_ = std::make_shared<FixedDeviceProfile>(false, false);
  std::shared_ptr<FakeEntries> entries_ = std::make_shared<FakeEntries>();
  std::shared_ptr<FakeSections> sections_ = std::make_shared<FakeSections>();
  std::shared_ptr<FakeNarration> narration_ = std::make_shared<FakeNarration>();
  std::shared_ptr<FakeTimeline> timeline_ = std::make_shared<FakeTimeline>();
  std::shared_ptr<FakeCues> cues_ = std::make_shared<FakeCues>();
  std::shared_ptr<FakeImages> images_ = std::make_shared<FakeImages>();
  std::shared_ptr<FakeGroups> groups_ = std::make_shared<FakeGroups>();
  std::shared_ptr<engine::GameObject> modelRoot_;
  // Declared after the fakes and so destroyed before them; the view and presenter below are
  // released earlier still.
  engine::Container container_;
  // Null until OpenLesson has run, and replaced each time it runs again. The same holds for
  // presenter_.
  std::shared_ptr<LessonScreenView> view_;
  std::shared_ptr<LessonScreenPresenter> presenter_;
};

}  // namespace velmora::testing
