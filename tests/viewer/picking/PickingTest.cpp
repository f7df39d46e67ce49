/*
 * Checks picking from the raw click to the selection: the tap picker finds the object under the
 * pointer, the dispatcher offers it to handlers in order, and a handler selects, adds or hides it.
 * Beside that path, the double-click detector frames the selection unless the recent pick tracker
 * reports that a click has just hidden something. Many doubles write to a shared journal, which
 * turns the order of calls into something the tests can compare. The picking switch is shared by
 * dispatcher and detector, so turning it off silences both.
 */
#include <gtest/gtest.h>

#include "app/logging/ConsoleLogService.h"
#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/InputSimulator.h"
#include "engine/core/Transform.h"
#include "engine/scene/Camera.h"
#include "support/EngineTest.h"
#include "viewer/input/InputManager.h"
#include "viewer/picking/DoubleClickDetector.h"
#include "viewer/picking/KeywordPickHandler.h"
#include "viewer/picking/PickDispatcher.h"
#include "viewer/picking/PickingSwitch.h"
#include "viewer/picking/RecentPickTracker.h"
#include "viewer/picking/StructurePickHandler.h"
#include "viewer/picking/TapPicker.h"
#include "viewer/selection/SelectedSet.h"
#include "viewer/selection/SelectionService.h"
#include "viewer/support/ViewerDoubles.h"

namespace velmora {
namespace {

using engine::Vector2;
using engine::Vector3;
using testing::Journal;
using Lines = std::vector<std::string>;

// Copies the lines and then empties the journal, so each comparison covers only what happened
// since the last Take. The journal is a shared pointer, so the const reference does not prevent
// the clearing.
Lines Take(const Journal& journal) {
  Lines lines = *journal;
  journal->clear();
  return lines;
}

// A handler that accepts the objects whose name starts with its prefix.
class PrefixHandler : public IPickHandler {
 public:
  // In each initialiser the name in brackets is the parameter, which hides the member of the same
  // name. Moving from it does not touch the member.
  PrefixHandler(std::string prefix, Journal journal) : prefix(std::move(prefix)), journal(std::move(journal)) {}
  bool CanHandle(const std::shared_ptr<engine::GameObject>& object) override {
    // Logged before the answer, so refusals leave a trace too and a handler that was never asked
    // can be told from one that declined.
    journal->push_back(prefix + " asked");
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. An empty prefix matches every name.
    return object->GetName().rfind(prefix, 0) == 0;
  }
  void Handle(const std::shared_ptr<engine::GameObject>& object) override {
    journal->push_back(prefix + " handles " + object->GetName());
  }
  std::string prefix;
  Journal journal;
};

// Takes the dispatcher's place behind the picker and keeps hits and misses in one list, so their
// order can be checked as well.
class RecordingDispatcher : public IPickDispatcher {
 public:
  void OnObjectPicked(const std::shared_ptr<engine::GameObject>& object) override { picked.push_back(testing::NameOf(object)); }
  void OnNothingPicked() override { picked.push_back("nothing"); }
  std::vector<std::string> picked;
};

class PickingTest : public testing::EngineTest {
 protected:
  PickingTest() {
    camera_ = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    // The tap picker test hands this camera over with SetCamera, but the full click test does not,
    // so the camera must be recognisable as the main one.
    camera_->GetGameObject()->SetTag("MainCamera");
    camera_->GetTransform()->SetPosition({0, 0, -5});
  }
  // Projects through the test camera and drops the depth. Clicks can then be written as world
  // points, whatever the size of the screen.
  Vector2 ScreenOf(Vector3 point) const { return Vector2(camera_->WorldToScreenPoint(point)); }

  Journal journal_ = testing::NewJournal();
  std::shared_ptr<engine::Camera> camera_;
  std::shared_ptr<PickingSwitch> picking_ = std::make_shared<PickingSwitch>();
};

TEST_F(PickingTest, TheFirstHandlerThatAcceptsHandlesThePickAndAMissClearsTheSelection) {
  auto selection = std::make_shared<testing::JournalSelection>(journal_);
  PickDispatcher dispatcher(std::make_shared<ConsoleLogService>(),
                            {std::make_shared<PrefixHandler>("Pin", journal_),
                             std::make_shared<PrefixHandler>("P", journal_), std::make_shared<PrefixHandler>("", journal_)},
                            selection, picking_);
  auto pin = engine::GameObject::Create("Pin 1");
  auto patella = engine::GameObject::Create("Patella");
  dispatcher.OnObjectPicked(pin);
  dispatcher.OnObjectPicked(patella);
  // Pin 1 is taken by the first handler. Patella is refused by Pin and taken by P, and the handler
  // with the empty prefix, which would accept both, is never asked.
  const Lines order = {"Pin asked", "Pin handles Pin 1", "Pin asked", "P asked", "P handles Patella"};
  EXPECT_EQ(Take(journal_), order);

  dispatcher.OnNothingPicked();
  EXPECT_EQ(Take(journal_), Lines{"clear selection"});

  // Switched off: neither picks nor misses change anything.
  picking_->SetPickingEnabled(false);
  dispatcher.OnObjectPicked(pin);
  dispatcher.OnNothingPicked();
  EXPECT_TRUE(Take(journal_).empty());

  // A pick nobody takes is a warning naming the object.
  picking_->SetPickingEnabled(true);
  PickDispatcher picky(std::make_shared<ConsoleLogService>(), {std::make_shared<PrefixHandler>("Pin", journal_)},
                       selection, picking_);
  picky.OnObjectPicked(patella);
  EXPECT_TRUE(Console().Contains(std::string(PickDispatcher::kUnhandledPrefix) + "Patella"));
  // Throws away the refusal that the unhandled pick has just logged, so the emptiness check below
  // sees only the two picks that follow.
  Take(journal_);
  // The shared pointer stays non-null after this, so the dispatcher has to check for a destroyed
  // object and not just for null.
  engine::Object::DestroyImmediate(patella);
  picky.OnObjectPicked(patella);
  picky.OnObjectPicked(nullptr);
  EXPECT_TRUE(Take(journal_).empty()) << "destroyed and null objects are not offered";
}

TEST_F(PickingTest, KeywordStructuresJoinTheSelectionAndTheHideOnPickModeHidesInsteadOfSelecting) {
  auto selection = std::make_shared<testing::JournalSelection>(journal_);
  auto tracker = std::make_shared<RecentPickTracker>(std::make_shared<testing::JournalVisibility>(journal_));
  // In binding order: the keyword handler before the structure handler.
  PickDispatcher dispatcher(std::make_shared<ConsoleLogService>(),
                            {std::make_shared<KeywordPickHandler>(selection),
                             std::make_shared<StructurePickHandler>(selection, tracker)},
                            selection, picking_);
  auto humerus = testing::MakeStructure("Humerus");
  // The keywords are what set this structure apart: the keyword handler adds it to the selection,
  // while Humerus falls through to the structure handler and replaces it.
  auto landmark = testing::MakeStructure("Landmark", {}, 1.0f, "bone , marker");
  auto plain = engine::GameObject::Create("Plain");

  dispatcher.OnObjectPicked(humerus);
  dispatcher.OnObjectPicked(landmark);
  // A plain object has no structure data, so neither handler touches the selection and no line is
  // written for it.
  dispatcher.OnObjectPicked(plain);
  const Lines picked = {"select Humerus", "add Landmark"};
  EXPECT_EQ(Take(journal_), picked);

  std::vector<std::string> hidden;
  tracker->ObjectHidden().Add([&](std::shared_ptr<engine::GameObject> object) { hidden.push_back(object->GetName()); });
  // Toggle returns the new state, so true means that picks now hide.
  EXPECT_TRUE(tracker->Toggle());
  dispatcher.OnObjectPicked(humerus);
  EXPECT_EQ(Take(journal_), Lines{"hide Humerus"});
  EXPECT_EQ(hidden, std::vector<std::string>{"Humerus"});
  // An inactive structure cannot be hidden again: it is selected.
  dispatcher.OnObjectPicked(humerus);
  EXPECT_EQ(Take(journal_), Lines{"select Humerus"});
}

TEST_F(PickingTest, TheTrackerAnswersOnceForEachHideWithinTheTime) {
  RecentPickTracker tracker(std::make_shared<testing::JournalVisibility>(journal_));
  auto a = engine::GameObject::Create("A");
  EXPECT_FALSE(tracker.TryHidePicked(a)) << "the mode starts off";
  EXPECT_FALSE(tracker.WasHiddenWithin(10.0f));
  tracker.Enable();
  EXPECT_TRUE(tracker.IsEnabled());
  EXPECT_FALSE(tracker.TryHidePicked(nullptr));
  ASSERT_TRUE(tracker.TryHidePicked(a));
  // Time between the hide and the question is what counts: 0.25 s lies inside the 0.3 s window,
  // while the 0.5 s used for B lies outside it. The first positive answer uses the hide up, so
  // asking again gives false.
  Seconds(0.25);
  EXPECT_TRUE(tracker.WasHiddenWithin(0.3f));
  EXPECT_FALSE(tracker.WasHiddenWithin(0.3f)) << "one answer per hide";

  auto b = engine::GameObject::Create("B");
  ASSERT_TRUE(tracker.TryHidePicked(b));
  Seconds(0.5);
  EXPECT_FALSE(tracker.WasHiddenWithin(0.3f));
  tracker.Disable();
  EXPECT_TRUE(tracker.Toggle());
}

class DoubleClickTest : public PickingTest {
 protected:
  DoubleClickTest() {
    auto object = engine::GameObject::Create("Clicks");
    // The object stays inactive until Construct has supplied the input source and the other
    // services. The detector listens only while active, so it must not be switched on before they
    // are there.
    object->SetActive(false);
    detector_ = object->AddComponent<DoubleClickDetector>();
    detector_->Construct(source_, focus_, tracker_, picking_, std::make_shared<ViewerInputSettings>());
    object->SetActive(true);
  }
  void Click() { source_->Raise(testing::ManualInputSource::Click({100, 100})); }
  // The focus double writes a line for each framing, so the length of its journal is the count. It
  // is never cleared, and the expected numbers in a test are running totals.
  int Framings() const { return static_cast<int>(focus_->journal->size()); }

  std::shared_ptr<testing::ManualInputSource> source_ = std::make_shared<testing::ManualInputSource>();
  std::shared_ptr<testing::RecordingFocus> focus_ = std::make_shared<testing::RecordingFocus>();
  std::shared_ptr<RecentPickTracker> tracker_ =
      std::make_shared<RecentPickTracker>(std::make_shared<testing::JournalVisibility>(testing::NewJournal()));
  std::shared_ptr<DoubleClickDetector> detector_;
};

TEST_F(DoubleClickTest, TwoClicksAtMostTheIntervalApartFrameTheSelection) {
  Click();
  // Exactly 0.3 s still pairs, so the limit is inclusive. The completed pair also ends the wait,
  // otherwise the next click would count as a second one.
  Seconds(0.3);
  Click();
  EXPECT_EQ(Framings(), 1);
  EXPECT_FALSE(detector_->IsWaitingForSecondClick());

  // 0.31 s apart: no framing, and the second click starts a new wait.
  Click();
  Seconds(0.31);
  Click();
  EXPECT_EQ(Framings(), 1);
  EXPECT_TRUE(detector_->IsWaitingForSecondClick());
  // The late click at 0.31 s became the first of a new pair, so this one completes it and brings
  // the total to 2.
  Seconds(0.1);
  Click();
  EXPECT_EQ(Framings(), 2);

  // Three quick clicks: a double click, then a new wait.
  Seconds(1.0);
  Click();
  Frames(1);
  Click();
  Frames(1);
  Click();
  EXPECT_EQ(Framings(), 3);
  EXPECT_TRUE(detector_->IsWaitingForSecondClick());

  // Frames without a click change nothing.
  source_->Raise(InputFrame());
  EXPECT_TRUE(detector_->IsWaitingForSecondClick());
}

TEST_F(DoubleClickTest, ADoubleClickThatHidAStructureDoesNotFrameAndPickingOffResetsTheWait) {
  tracker_->Enable();
  Click();
  // Hides an object between the two clicks, as a pick in hide mode would. The second click
  // completes a pair, but the recent hide suppresses the framing.
  ASSERT_TRUE(tracker_->TryHidePicked(engine::GameObject::Create("Hidden")));
  Frames(2);
  Click();
  EXPECT_EQ(Framings(), 0);
  // Lets both the hide and the earlier clicks grow old, so the next two clicks are judged on their
  // own.
  Seconds(1.0);
  Click();
  Frames(2);
  Click();
  EXPECT_EQ(Framings(), 1) << "a later double click that hid nothing frames";

  Click();
  picking_->SetPickingEnabled(false);
  // A click while picking is off drops the pending wait. Without that, the click made after
  // switching it on again would pair with the one from before.
  Click();
  EXPECT_FALSE(detector_->IsWaitingForSecondClick());
  picking_->SetPickingEnabled(true);
  Click();
  EXPECT_EQ(Framings(), 1) << "the click before picking went off does not pair";

  // Deactivating the object also ends the wait, which the last click above had started.
  detector_->GetGameObject()->SetActive(false);
  EXPECT_FALSE(detector_->IsWaitingForSecondClick());
  Click();
  Click();
  EXPECT_EQ(Framings(), 1) << "a disabled detector does not listen";
}

TEST_F(PickingTest, TheTapPickerPicksTheNearestObjectUnderAClick) {
  auto front = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Cube);
  front->SetName("Front");
  auto back = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Cube);
  back->SetName("Back");
  // The camera stands at z = -5, so Back at z = 3 lies behind Front on the same line of sight.
  // Only the nearer one may be reported.
  back->transform().SetPosition({0, 0, 3});
  auto side = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Cube);
  side->SetName("Side");
  side->transform().SetPosition({2, 0, 0});

  auto source = std::make_shared<testing::ManualInputSource>();
  auto dispatcher = std::make_shared<RecordingDispatcher>();
  auto object = engine::GameObject::Create("Picker");
  auto picker = object->AddComponent<TapPicker>();
  picker->Construct(source, dispatcher);
  picker->SetCamera(camera_);
  Frames(1);

  source->Raise(testing::ManualInputSource::Click(ScreenOf({0, 0, 0})));
  source->Raise(testing::ManualInputSource::Click(ScreenOf({2, 0.2f, 0})));
  // No cube lies on this line of sight, so the click must be reported as a miss and not silently
  // dropped.
  source->Raise(testing::ManualInputSource::Click(ScreenOf({-3, 0, 0})));
  // This frame carries pointer data but no click, so it adds no entry and the list stays at three.
  source->Raise(InputFrame({5, 5}, {1, 1}, 1.0f, false, {}));
  EXPECT_EQ(dispatcher->picked, (std::vector<std::string>{"Front", "Side", "nothing"}));

  object->SetActive(false);
  source->Raise(testing::ManualInputSource::Click(ScreenOf({0, 0, 0})));
  EXPECT_EQ(dispatcher->picked.size(), 3u) << "a disabled picker does not listen";
}

// The whole road of a click: engine input, the input manager, the tap
// picker, the dispatcher and its handlers, the selection service.
TEST_F(PickingTest, AClickOnAStructureSelectsItAndAClickOnNothingClearsTheSelection) {
  auto humerus = testing::MakeStructure("Humerus", {-1, 0, 0});
  auto radius = testing::MakeStructure("Radius", {1, 0, 0});
  auto set = std::make_shared<SelectedSet>();
  auto settings = std::make_shared<SettingsService>(std::make_shared<SettingsStore>());
  // The dispatcher and both handlers below share this one service, so hits and misses end up in
  // the same selected set.
  auto selection = std::make_shared<SelectionService>(
      set, std::make_shared<testing::JournalOrbitCamera>(journal_), std::make_shared<testing::JournalMaterials>(journal_),
      std::make_shared<testing::JournalInfoState>(journal_), std::make_shared<testing::TableInfoProvider>(), settings,
      nullptr);
  auto tracker = std::make_shared<RecentPickTracker>(std::make_shared<testing::JournalVisibility>(journal_));
  auto dispatcher = std::make_shared<PickDispatcher>(
      std::make_shared<ConsoleLogService>(),
      std::vector<std::shared_ptr<IPickHandler>>{std::make_shared<KeywordPickHandler>(selection),
                                                 std::make_shared<StructurePickHandler>(selection, tracker)},
      selection, picking_);

  auto object = engine::GameObject::Create("Viewer");
  // Input manager and tap picker are both constructed while the object is inactive, so they start
  // with their services already in place.
  object->SetActive(false);
  auto input = object->AddComponent<InputManager>();
  input->Construct(std::make_shared<ViewerInputSettings>(), nullptr);
  auto picker = object->AddComponent<TapPicker>();
  picker->Construct(input, dispatcher);
  object->SetActive(true);
  Frames(1);

  engine::InputSimulator::Click(0, ScreenOf({1, 0.1f, -0.5f}));
  Frames(2);
  EXPECT_EQ(set->Items(), std::vector{radius});
  engine::InputSimulator::Click(0, ScreenOf({-1, -0.3f, -0.5f}));
  Frames(2);
  EXPECT_EQ(set->Items(), std::vector{humerus});

  // A drag that ends on a structure is no click.
  engine::InputSimulator::PressMouse(0, ScreenOf({-3, 0, 0}));
  Frames(1);
  engine::InputSimulator::MoveMouse(ScreenOf({0, 0, 0}));
  Frames(1);
  engine::InputSimulator::ReleaseMouse(0, ScreenOf({1, 0, -0.5f}));
  Frames(1);
  EXPECT_EQ(set->Items(), std::vector{humerus});

  // The same empty space that did nothing as the start of a drag clears the selection when it is
  // really clicked.
  engine::InputSimulator::Click(0, ScreenOf({0, 3, 0}));
  Frames(2);
  EXPECT_TRUE(set->Items().empty());
}

}  // namespace
}  // namespace velmora
