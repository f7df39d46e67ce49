/*
 * Checks how the viewer's camera pose and selection are saved as JSON text in the preferences and
 * brought back from there. The service reads the view through a SceneFacade built over fakes; a
 * test changes a fake and then reads the stored text, or hands over a snapshot and reads what the
 * fakes were asked to do. Some tests call the service directly, others let a ViewerStateDriver
 * feed it time, focus changes and its start and end. Selection changes are saved only once the
 * service is initialised, either by the test or by the driver as it wakes.
 */
#include "viewer/state/ViewerStateService.h"

#include <gtest/gtest.h>

#include <limits>

#include "app/logging/ConsoleLogService.h"
#include "engine/core/Json.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/Time.h"
#include "scene/regions/RegionKeyState.h"
#include "scene/structures/StructureInfoComponent.h"
#include "support/EngineTest.h"
#include "viewer/facade/SceneFacade.h"
#include "viewer/facade/ViewerDoubles.h"
#include "viewer/selection/MarkerTag.h"
#include "viewer/state/ViewerStateBindings.h"
#include "viewer/state/ViewerStateDriver.h"

namespace velmora {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;

// The object name and the record name are given apart because both are checked: a snapshot stores
// the record's name, while the fake selection logs the object's.
std::shared_ptr<GameObject> Structure(const std::string& objectName, const std::string& recordName) {
  auto object = GameObject::Create(objectName);
  StructureRecord record;
  record.Name = recordName;
  object->AddComponent<StructureInfoComponent>(std::make_shared<StructureRecord>(record));
  return object;
}

// Only the selection with its set, the camera, the key state and the registry are supplied. Every
// other service is null, so code under test may use the facade for nothing else. The arguments are
// positional and must follow the SceneFacade constructor.
std::shared_ptr<SceneFacade> FacadeOver(const std::shared_ptr<testing::FakeSelection>& selection,
                                        const std::shared_ptr<testing::FakeOrbitCamera>& camera,
                                        const std::shared_ptr<RegionKeyState>& keyState,
                                        const std::shared_ptr<testing::FakeObjectRegistry>& registry) {
  return std::make_shared<SceneFacade>(nullptr, nullptr, selection, selection->set, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr, camera, nullptr, keyState, registry, nullptr);
}

// A viewer with two structures (one named apart from its record) and a
// marker object on the heart, driven by the viewer-state component.
class ViewerStateServiceTest : public testing::EngineTest {
 protected:
  ViewerStateServiceTest() {
    humerus_ = Structure("Humerus.lt(Clone)", "Humerus.lt");
    heart_ = Structure("Heart", "Heart");
    apex_ = GameObject::Create("Apex");
    apex_->SetTag(std::string(MarkerTag::kTag));
    apex_->transform().SetParent(&heart_->transform(), false);
    // Only the structures are registered; the apex is known by its tag and its parent alone.
    registry_->structures = {humerus_, heart_};
    facade_ = FacadeOver(selection_, camera_, keyState_, registry_);
    service_ = std::make_shared<ViewerStateService>(facade_, log_);
  }
  // The driver, given its service before it wakes (as the container does).
  void StartDriver() {
    auto object = GameObject::Create("Viewer state");
    // The object stays inactive until Construct has run, since activating it is what wakes the
    // driver.
    object->SetActive(false);
    driver_ = object->AddComponent<ViewerStateDriver>();
    driver_->Construct(service_);
    object->SetActive(true);
  }
  // The tests take an empty text as the sign that nothing has been written yet.
  static std::string Stored() { return PlayerPrefs::GetString(ViewerStateService::kPreferenceKey); }
  static ViewerStateSnapshot StoredSnapshot() { return engine::json::Deserialize<ViewerStateSnapshot>(Stored()); }
  void StoreText(const std::string& text) { PlayerPrefs::SetString(ViewerStateService::kPreferenceKey, text); }

  std::shared_ptr<ConsoleLogService> log_ = std::make_shared<ConsoleLogService>();
  // Declared before selection_, whose initialiser takes it; members are initialised in order of
  // declaration.
  std::shared_ptr<testing::FakeSelectedSet> selected_ = std::make_shared<testing::FakeSelectedSet>();
  std::shared_ptr<testing::FakeSelection> selection_ = std::make_shared<testing::FakeSelection>(selected_);
  std::shared_ptr<testing::FakeOrbitCamera> camera_ = std::make_shared<testing::FakeOrbitCamera>();
  std::shared_ptr<RegionKeyState> keyState_ = std::make_shared<RegionKeyState>("bone_head", "head");
  std::shared_ptr<testing::FakeObjectRegistry> registry_ = std::make_shared<testing::FakeObjectRegistry>();
  std::shared_ptr<SceneFacade> facade_;
  std::shared_ptr<ViewerStateService> service_;
  std::shared_ptr<ViewerStateDriver> driver_;
  std::shared_ptr<GameObject> humerus_, heart_, apex_;
};

TEST_F(ViewerStateServiceTest, TheStateIsExaminedEveryTwoSecondsAndWrittenOnlyWhenItChanged) {
  StartDriver();
  Seconds(1.9);
  EXPECT_EQ(Stored(), "");
  Seconds(0.2);
  ASSERT_NE(Stored(), "");
  auto saved = StoredSnapshot();
  EXPECT_EQ(saved.Version, 1);
  EXPECT_EQ(saved.ContentId, "bone_head");
  EXPECT_TRUE(saved.HasCameraPose);
  EXPECT_EQ(saved.RigPosition.z, -3.0f);
  EXPECT_EQ(saved.Pivot.y, 1.5f);
  EXPECT_EQ(saved.SelectedName, "");

  std::string first = Stored();
  Seconds(4);
  EXPECT_EQ(Stored(), first) << "the same view is not written again, although the time differs";

  camera_->targetPosition = {1, 2, 3};
  // About 6.1 s have passed by now, so one more second ends at 7.1, before the examination due at
  // 8. The further 1.1 s reach 8.2, just beyond it.
  Seconds(1);
  std::string beforeTick = Stored();
  Seconds(1.1);
  EXPECT_NE(Stored(), beforeTick) << "a changed pose is written at the next examination";
  EXPECT_EQ(StoredSnapshot().RigPosition.x, 1.0f);
}

TEST_F(ViewerStateServiceTest, SelectionChangesAndFocusLossWriteAtOnce) {
  StartDriver();
  // One frame lets the driver start but stays far from the two-second examination, so the writes
  // below come from the events alone.
  Frames(1);
  selected_->Set({humerus_});
  EXPECT_EQ(StoredSnapshot().SelectedName, "Humerus.lt") << "the structure's record name";
  EXPECT_FALSE(StoredSnapshot().SelectedIsMarker);
  selected_->Set({humerus_, heart_});
  EXPECT_EQ(StoredSnapshot().SelectedName, "Heart") << "of several, the last one selected";
  selected_->Set({heart_, humerus_});
  EXPECT_EQ(StoredSnapshot().SelectedName, "Humerus.lt");

  // Moving the camera raises no event, so the old -3 stays stored until focus is lost.
  camera_->targetPosition = {0, 0, -5};
  Engine().SetApplicationFocus(true);
  EXPECT_EQ(StoredSnapshot().RigPosition.z, -3.0f) << "gaining focus writes nothing";
  Engine().SetApplicationFocus(false);
  EXPECT_EQ(StoredSnapshot().RigPosition.z, -5.0f);

  selected_->marker = apex_;
  // The marker is set directly on the fake, so the change has to be announced by hand. Its owner's
  // name comes from the object it is parented to.
  selected_->changed.Invoke();
  auto saved = StoredSnapshot();
  EXPECT_EQ(saved.SelectedName, "Apex");
  EXPECT_EQ(saved.OwnerName, "Heart");
  EXPECT_TRUE(saved.SelectedIsMarker);

  // A blank content id counts as no open model, so the change raised by the next line must leave
  // the stored text alone.
  keyState_->SetContentId(" ");
  selected_->Set({});
  EXPECT_EQ(StoredSnapshot().SelectedName, "Apex") << "no model open: nothing is saved";
  engine::Object::DestroyImmediate(driver_->GetGameObject());
  // With a model open again, the driver's destruction is the only reason left for the next change
  // not to be saved.
  keyState_->SetContentId("bone_head");
  selected_->Set({heart_});
  EXPECT_EQ(StoredSnapshot().SelectedName, "Apex") << "disposed: the selection is not followed any more";
}

TEST_F(ViewerStateServiceTest, TheTimeStampIsAnExactIntegerOfTicks) {
  service_->Initialize();
  selected_->Set({heart_});
  auto saved = StoredSnapshot();
  // No frame runs between the write and this line, so the simulated clock still shows the moment
  // of saving.
  EXPECT_EQ(saved.SavedAtTicks, ViewerStateSnapshot::TicksFromTime(engine::Time::UtcNow()));
  EXPECT_EQ(ViewerStateSnapshot::TicksFromTime(ViewerStateSnapshot::TimeFromTicks(saved.SavedAtTicks)),
            saved.SavedAtTicks);
  // The closing brace in the searched text proves that the number is the last field and has no
  // fraction or exponent, which a floating-point value could bring in.
  EXPECT_NE(Stored().find("\"SavedAtTicks\":" + std::to_string(saved.SavedAtTicks) + "}"), std::string::npos)
      << Stored();
  EXPECT_EQ(Stored().rfind("{\"Version\":1,\"ContentId\":\"bone_head\",\"RigPosition\":", 0), 0u) << Stored();
  // 2026-01-01 09:00 UTC, the simulated clock's start.
  EXPECT_EQ(ViewerStateSnapshot::TicksFromTime(std::chrono::sys_days{std::chrono::year{2026} / 1 / 1} +
                                               std::chrono::hours{9}),
            639'028'548'000'000'000);
}

TEST(ViewerStateSnapshotTest, TicksOutsideTheClocksSpanAreClampedToItsEnds) {
  using Clock = std::chrono::system_clock;
  const auto first = Clock::time_point::min();
  const auto last = Clock::time_point::max();
  // The default 0 (year 1), the extremes, and one tick past each end.
  const std::int64_t firstTicks = ViewerStateSnapshot::TicksFromTime(first);
  const std::int64_t lastTicks = ViewerStateSnapshot::TicksFromTime(last);
  EXPECT_EQ(ViewerStateSnapshot::TicksFromTime(ViewerStateSnapshot::TimeFromTicks(lastTicks)), lastTicks);
  // One tick beyond an end must give the same time as the end itself, not wrap round to the other
  // side.
  EXPECT_EQ(ViewerStateSnapshot::TimeFromTicks(lastTicks + 1), ViewerStateSnapshot::TimeFromTicks(lastTicks));
  EXPECT_EQ(ViewerStateSnapshot::TimeFromTicks(firstTicks - 1), ViewerStateSnapshot::TimeFromTicks(firstTicks));
  // An overflowing conversion could land anywhere, so each time is checked both for lying before
  // the clock's epoch and for its distance from the first moment.
  for (std::int64_t ticks : {std::int64_t{0}, std::numeric_limits<std::int64_t>::min(), firstTicks - 1}) {
    auto time = ViewerStateSnapshot::TimeFromTicks(ticks);
    EXPECT_LT(time, Clock::time_point{}) << ticks;
    // The clock's end need not fall on a whole tick, so up to one tick of 100 ns is allowed.
    EXPECT_LE(time - first, std::chrono::nanoseconds(100)) << ticks;
  }
  for (std::int64_t ticks : {std::numeric_limits<std::int64_t>::max(), lastTicks + 1}) {
    EXPECT_LE(last - ViewerStateSnapshot::TimeFromTicks(ticks), std::chrono::nanoseconds(100)) << ticks;
  }
}

TEST_F(ViewerStateServiceTest, AStoredTextThatIsMissingUnreadableOrWithoutContentIsNoState) {
  ViewerStateSnapshot loaded;
  // A leftover value shows that a failed load resets the snapshot it was given.
  loaded.ContentId = "left over";
  EXPECT_FALSE(service_->LoadViewerState(loaded));
  EXPECT_EQ(loaded.ContentId, "") << "a default snapshot";
  StoreText("{\"ContentId\": ");
  EXPECT_FALSE(service_->LoadViewerState(loaded));
  // One warning in all: the unreadable text caused it, and the missing text before it caused none.
  EXPECT_EQ(Console().Warnings().size(), 1u);
  StoreText("{\"ContentId\": [1]}");
  EXPECT_FALSE(service_->TryLoad(loaded));
  StoreText("{\"Version\": 1, \"ContentId\": \"  \", \"HasCameraPose\": true}");
  EXPECT_FALSE(service_->TryLoad(loaded));
  StoreText("null");
  EXPECT_FALSE(service_->TryLoad(loaded));
}

TEST_F(ViewerStateServiceTest, ALoadedStateIsNotWrittenAgainWhileTheViewStaysAsLoaded) {
  service_->Initialize();
  selected_->Set({heart_});
  std::string written = Stored();
  // Stands for the next run of the program: it has saved nothing itself and knows the earlier view
  // only through TryLoad.
  auto restarted = std::make_shared<ViewerStateService>(facade_, log_);
  restarted->Initialize();
  ViewerStateSnapshot loaded;
  ASSERT_TRUE(restarted->TryLoad(loaded));
  EXPECT_EQ(loaded.SelectedName, "Heart");
  EXPECT_NE(loaded.SavedAtTicks, 0);
  // The clock moves on, so a second write would carry another time stamp and change the text
  // compared below.
  Seconds(1);
  restarted->SaveViewerState();
  EXPECT_EQ(Stored(), written);
}

TEST_F(ViewerStateServiceTest, RestoringReselectsTheStructureAndMovesTheCameraWithoutFramingItAgain) {
  StartDriver();
  Frames(1);
  ViewerStateSnapshot snapshot;
  snapshot.ContentId = "bone_head";
  snapshot.RigPosition = {0.5f, 1.2f, -2};
  // A quarter turn about y, as the sine and cosine of 45 degrees are both 0.7071068.
  snapshot.RigRotation = {0, 0.7071068f, 0, 0.7071068f};
  snapshot.Pivot = {0, 1, 0};
  snapshot.HasCameraPose = true;
  // This matches the record name of the humerus, not its object name, which ends in "(Clone)".
  snapshot.SelectedName = "HUMERUS.LT";
  service_->Apply(snapshot);

  EXPECT_EQ(selection_->calls, std::vector<std::string>{"select Humerus.lt(Clone)"}) << "names match ignoring case";
  EXPECT_EQ(Stored(), "") << "a restore writes nothing while it runs";
  ASSERT_EQ(camera_->moves.size(), 1u);
  const auto& move = camera_->moves[0];
  EXPECT_EQ(move.position, engine::Vector3(0.5f, 1.2f, -2));
  EXPECT_NEAR(move.rotation.y, 0.7071068f, 1e-6f);
  ASSERT_TRUE(move.pivot);
  EXPECT_EQ(*move.pivot, engine::Vector3(0, 1, 0));
  EXPECT_TRUE(move.immediate);
  EXPECT_EQ(move.durationScale, 1.0f);
  EXPECT_TRUE(move.frameByTranslation);
  EXPECT_TRUE(move.positionAlreadyFramed) << "the saved rig position is framed already";

  Seconds(2.1);
  EXPECT_EQ(StoredSnapshot().SelectedName, "Humerus.lt") << "the next tick saves the restored view";
}

TEST_F(ViewerStateServiceTest, ANonFiniteStoredPoseLeavesTheCameraAndAnEmptySelectionSelectsNothing) {
  ViewerStateSnapshot snapshot;
  snapshot.ContentId = "bone_head";
  snapshot.HasCameraPose = true;
  // A single NaN coordinate is enough to reject the whole pose, while the selection is still
  // restored.
  snapshot.Pivot.x = std::numeric_limits<float>::quiet_NaN();
  snapshot.SelectedName = "Heart";
  service_->RestoreViewerState(snapshot);
  EXPECT_EQ(selection_->calls, std::vector<std::string>{"select Heart"});
  EXPECT_TRUE(camera_->moves.empty());

  selection_->calls.clear();
  ViewerStateSnapshot nothing;
  nothing.ContentId = "bone_head";
  nothing.HasCameraPose = true;
  service_->RestoreViewerState(nothing);
  EXPECT_TRUE(selection_->calls.empty());
  EXPECT_EQ(camera_->moves.size(), 1u);
  nothing.SelectedName = "No such structure";
  service_->RestoreViewerState(nothing);
  EXPECT_TRUE(selection_->calls.empty());
  EXPECT_EQ(camera_->moves.size(), 2u) << "the pose is restored all the same";
}

TEST_F(ViewerStateServiceTest, ASavedMarkerIsFoundAgainThroughItsOwner) {
  ViewerStateSnapshot snapshot;
  snapshot.ContentId = "bone_head";
  snapshot.SelectedName = "apex";
  snapshot.OwnerName = "Heart";
  snapshot.SelectedIsMarker = true;
  service_->RestoreViewerState(snapshot);
  // The owner is not selected on the way, as the absence of "select Heart" shows.
  EXPECT_EQ(selection_->calls, std::vector<std::string>{"add Apex"}) << "a marker that stands is added at once";

  // The marker appears only once its owner is selected.
  apex_->transform().SetParent(nullptr, false);
  apex_->SetTag("Untagged");
  selection_->calls.clear();
  // Tags the marker while its owner is being selected, so the service can find it only by looking
  // again after Select returns. The base call comes first to keep the log entry, and marker must
  // be set before the heart is selected.
  struct OwnerShowsMarker : testing::FakeSelection {
    using FakeSelection::FakeSelection;
    void Select(const std::shared_ptr<GameObject>& object) override {
      FakeSelection::Select(object);
      if (object->GetName() == "Heart") marker->SetTag(std::string(MarkerTag::kTag));
    }
    std::shared_ptr<GameObject> marker;
  };
  auto showing = std::make_shared<OwnerShowsMarker>(selected_);
  showing->marker = apex_;
  // The fixture's facade holds the plain fake, so this selection needs a facade and a service of
  // its own. Restoring works without Initialize.
  auto service = std::make_shared<ViewerStateService>(FacadeOver(showing, camera_, keyState_, registry_), log_);
  service->RestoreViewerState(snapshot);
  EXPECT_EQ(showing->calls, (std::vector<std::string>{"select Heart", "add Apex"}));

  // Still no marker: the structure of that name is selected instead.
  apex_->SetTag("Untagged");
  // Selecting the heart now tags this object and leaves the apex untagged. The snapshot still says
  // it holds a marker, so the owner is tried before the structure.
  showing->marker = GameObject::Create("Unrelated");
  showing->calls.clear();
  snapshot.SelectedName = "Humerus.lt";
  service->RestoreViewerState(snapshot);
  EXPECT_EQ(showing->calls, (std::vector<std::string>{"select Heart", "select Humerus.lt(Clone)"}));
}

TEST_F(ViewerStateServiceTest, TheBindingsMakeOneServiceUnderAllItsInterfacesAndItsDriverAtStart) {
  engine::Container container;
  container.Bind<ISceneFacade>().FromInstance(facade_);
  container.Bind<ILogService>().FromInstance(log_);
  ViewerStateBindings::Install(container);
  // Creates the driver without anyone asking for it. Its waking initialises the service, and
  // without that the selection below would not be saved.
  container.CreateNonLazy();
  auto service = container.Resolve<ViewerStateService>();
  EXPECT_EQ(std::static_pointer_cast<ViewerStateService>(container.Resolve<IViewerStateStore>()), service);
  auto driver = container.Resolve<ViewerStateDriver>();
  ASSERT_NE(driver, nullptr);
  selected_->Set({heart_});
  EXPECT_EQ(StoredSnapshot().SelectedName, "Heart") << "initialised when the driver woke";
}

}  // namespace
}  // namespace velmora
