/*
 * Drives the input state with simulated events and checks what game code reads from it frame by
 * frame. Events queue up until a frame runs; that frame applies them, and the static Input queries
 * then answer for it until the next one. The tests therefore follow one pattern: queue events, run
 * frames, read. A press and release that arrive together are spread over frames so that neither is
 * lost. The last tests replace the UI query and the event backend, and restart the engine to see
 * which state survives.
 */
#include "engine/core/Input.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/InputSimulator.h"
#include "engine/core/MonoBehaviour.h"
#include "support/EngineTest.h"

namespace {

using engine::Input;
using engine::InputEvent;
using engine::InputSimulator;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

class InputTest : public velmora::testing::EngineTest {};

// Counts what a component sees of the left button in Update and LateUpdate.
class ButtonWatcher : public engine::MonoBehaviour {
 public:
  int downs = 0, ups = 0, heldFrames = 0, lateMismatches = 0;
  // The bools add 0 or 1, so each counter is the number of frames in which the query was true. The
  // two edges are also kept for LateUpdate to compare with.
  void Update() override {
    down_ = Input::GetMouseButtonDown(0);
    up_ = Input::GetMouseButtonUp(0);
    downs += down_;
    ups += up_;
    heldFrames += Input::GetMouseButton(0);
  }
  void LateUpdate() override {
    // Both callbacks of one frame must see the same edges; a mismatch would mean that the state
    // changed between them.
    if (Input::GetMouseButtonDown(0) != down_ || Input::GetMouseButtonUp(0) != up_) ++lateMismatches;
  }

 private:
  bool down_ = false, up_ = false;
};

TEST_F(InputTest, PressAndReleaseAreEachSeenInExactlyOneFrame) {
  // The component does the counting, so an edge seen in two frames shows up as a count of 2, which
  // a single query after the frames would miss.
  auto watcher = engine::GameObject::Create("watcher")->AddComponent<ButtonWatcher>();
  Frames(1);

  // Both arrive before one frame: the release waits for the next one.
  InputSimulator::Click(0, {50, 60});
  Frames(1);
  EXPECT_EQ(watcher->downs, 1);
  EXPECT_EQ(watcher->ups, 0);
  EXPECT_EQ(watcher->heldFrames, 1);
  Frames(1);
  EXPECT_EQ(watcher->ups, 1);
  EXPECT_FALSE(Input::GetMouseButton(0));
  Frames(3);
  EXPECT_EQ(watcher->downs, 1);
  EXPECT_EQ(watcher->ups, 1);

  // Held over several frames.
  InputSimulator::PressMouse(0);
  Frames(4);
  InputSimulator::ReleaseMouse(0);
  Frames(2);
  EXPECT_EQ(watcher->downs, 2);
  EXPECT_EQ(watcher->ups, 2);
  // One held frame comes from the click and four from the long press. The frame that applies the
  // release no longer counts as held.
  EXPECT_EQ(watcher->heldFrames, 1 + 4);
  EXPECT_EQ(watcher->lateMismatches, 0);
}

TEST_F(InputTest, QuickClicksQueueUpFrameByFrame) {
  auto watcher = engine::GameObject::Create("watcher")->AddComponent<ButtonWatcher>();
  InputSimulator::Click(0, {1, 1});
  InputSimulator::Click(0, {2, 2});
  Frames(1);
  EXPECT_EQ(watcher->downs, 1);
  EXPECT_EQ(Input::MousePosition().x, 1.0f);  // the second click's move waits behind the release
  // Two clicks make four edges, two presses and two releases. With the frame above this makes four
  // frames, enough even if each edge takes one of its own.
  Frames(3);
  EXPECT_EQ(watcher->downs, 2);
  EXPECT_EQ(watcher->ups, 2);
  EXPECT_EQ(Input::MousePosition().x, 2.0f);
}

TEST_F(InputTest, PointerPositionMovementAndWheel) {
  // Gives the pointer a known start, so that the next frame's movement is measured from (100,
  // 200).
  InputSimulator::MoveMouse({100, 200});
  Frames(1);
  InputSimulator::MoveMouse({110, 195});
  InputSimulator::MoveMouse({130, 190});
  InputSimulator::Scroll(1.0f);
  InputSimulator::Scroll(2.0f);
  Frames(1);
  EXPECT_EQ(Input::MousePosition(), engine::Vector3(130, 190, 0));
  // Both moves fall in one frame and are merged: 130 - 100 = 30 and 190 - 200 = -10. The wheel
  // steps add up in the same way, 1 + 2 = 3.
  EXPECT_EQ(Input::MouseDelta(), Vector2(30, -10));
  // The axes report a tenth of the raw amounts: 30 pixels give 3.0, -10 give -1.0, and 3 wheel
  // steps give 0.3 below.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), -1.0f);
  EXPECT_EQ(Input::MouseScrollDelta(), Vector2(0, 3));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.3f);

  Frames(1);  // nothing happened: movement and wheel are per frame
  EXPECT_EQ(Input::MousePosition(), engine::Vector3(130, 190, 0));
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
}

TEST_F(InputTest, KeysAndMouseButtonsAsKeys) {
  InputSimulator::PressKey(KeyCode::W);
  InputSimulator::PressMouse(1);
  Frames(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
  EXPECT_TRUE(Input::GetKey(KeyCode::W));
  // A mouse button can also be read as a key: pressing button 1 makes Mouse1 held.
  EXPECT_TRUE(Input::GetKey(KeyCode::Mouse1));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::AnyKey());
  EXPECT_TRUE(Input::AnyKeyDown());
  EXPECT_FALSE(Input::GetKey(KeyCode::S));

  InputSimulator::PressKey(KeyCode::W);  // a key repeat changes nothing
  Frames(1);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
  EXPECT_TRUE(Input::GetKey(KeyCode::W));
  EXPECT_FALSE(Input::AnyKeyDown());

  InputSimulator::ReleaseKey(KeyCode::W);
  InputSimulator::ReleaseMouse(1);
  Frames(1);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
  EXPECT_FALSE(Input::AnyKey());

  // Out-of-range buttons and keys read as not held.
  EXPECT_FALSE(Input::GetMouseButton(-1));
  EXPECT_FALSE(Input::GetMouseButton(7));
  EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(100000)));
}

TEST_F(InputTest, KeyAxesAreSmoothedOnUnscaledTime) {
  // With a time scale of 0, an axis that used scaled time would never leave 0.
  Engine().SetTimeScale(0.0f);  // the axes follow unscaled time
  InputSimulator::PressKey(KeyCode::RightArrow);
  Frames(1);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
  // The axis moves 3 units per second, so one frame of 1/60 s brings it to 0.05, while the raw
  // axis is at 1 at once.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 3.0f / 60.0f, 1e-5);
  Seconds(0.5);
  // Half a second at that rate would add 1.5; the value stops at 1.
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);

  // The opposite key snaps to 0 first, then moves towards -1.
  InputSimulator::ReleaseKey(KeyCode::RightArrow);
  InputSimulator::PressKey(KeyCode::A);
  Frames(1);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
  // Without the snap, one frame would only bring the axis from 1 down to 0.95.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -3.0f / 60.0f, 1e-5);

  // Released: falls back to 0 at the same rate.
  Seconds(0.5);
  InputSimulator::ReleaseKey(KeyCode::A);
  Frames(6);
  // Six frames give back 6 * 0.05 = 0.3, so the axis is at -0.7 while the raw axis already reads
  // 0.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -1.0f + 6 * 3.0f / 60.0f, 1e-4);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
  Seconds(1.0);
  // The remaining 0.7 takes about 0.23 s; the axis then rests at exactly 0 and does not overshoot.
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);

  // Opposite keys cancel; W and the up arrow both drive Vertical.
  InputSimulator::PressKey(KeyCode::UpArrow);
  InputSimulator::PressKey(KeyCode::DownArrow);
  InputSimulator::PressKey(KeyCode::W);
  Frames(1);
  // Two upward keys against one downward key still give 0, not 1: keys of the same direction count
  // once.
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
  InputSimulator::ReleaseKey(KeyCode::DownArrow);
  Frames(1);
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
}

TEST_F(InputTest, UnknownAxisReadsZeroAndIsReportedOnce) {
  EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
  EXPECT_EQ(Input::GetAxisRaw("Jump"), 0.0f);
  EXPECT_EQ(Input::GetAxis("mouse x"), 0.0f);  // names are case-sensitive
  // One error for "Jump", although both GetAxis and GetAxisRaw asked for it, and one for "mouse
  // x".
  EXPECT_EQ(Console().Errors().size(), 2u);
  EXPECT_TRUE(Console().Contains("\"Jump\""));
}

TEST_F(InputTest, TouchesGoThroughTheirPhases) {
  InputSimulator::BeginTouch(3, {10, 20});
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // GetTouch takes a position in the list of current touches, not a finger id: finger 3 is at
  // index 0.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);

  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

  InputSimulator::MoveTouch(3, {15, 18});
  InputSimulator::BeginTouch(4, {200, 200});
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 2);
  auto moved = Input::GetTouch(0);
  EXPECT_EQ(moved.phase, TouchPhase::Moved);
  EXPECT_EQ(moved.position, Vector2(15, 18));
  // The delta covers this frame's move, (15 - 10, 18 - 20), while rawPosition keeps the point
  // where the touch began.
  EXPECT_EQ(moved.deltaPosition, Vector2(5, -2));
  EXPECT_EQ(moved.rawPosition, Vector2(10, 20));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

  InputSimulator::EndTouch(3);
  InputSimulator::CancelTouch(4);
  Frames(1);
  // Ended and canceled touches stay listed for the one frame that reports their last phase, and
  // are gone in the next.
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(15, 18));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
  Frames(1);
  EXPECT_EQ(Input::TouchCount(), 0);
  // A touch index past the end throws, unlike an unknown button or key, which reads as not held.
  EXPECT_THROW(Input::GetTouch(0), std::out_of_range);

  // A tap within one frame still shows Began, then Ended.
  InputSimulator::BeginTouch(1, {5, 5});
  InputSimulator::EndTouch(1);
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, PointerOverUiAsksTheRegisteredQuery) {
  // With no query registered, the pointer counts as not over the UI.
  EXPECT_FALSE(Input::IsPointerOverUi());
  // A panel on the left 100 pixels of the screen.
  Input::SetPointerOverUiQuery([](Vector2 p) { return p.x < 100.0f; });
  InputSimulator::MoveMouse({50, 300});
  Frames(1);
  EXPECT_TRUE(Input::IsPointerOverUi());
  // The overload with a point asks about that point and leaves the pointer, still at x = 50, out
  // of it.
  EXPECT_FALSE(Input::IsPointerOverUi({150, 300}));
  InputSimulator::MoveMouse({150, 300});
  Frames(1);
  EXPECT_FALSE(Input::IsPointerOverUi());

  // The query belonged to the UI of the old runtime.
  InputSimulator::MoveMouse({50, 300});
  Frames(1);
  RestartEngine();
  // The old query would answer true for x = 50, so false shows that the restart dropped it.
  EXPECT_FALSE(Input::IsPointerOverUi({50, 300}));
}

// A backend that hands out scripted events when polled.
class ScriptedBackend : public engine::IInputBackend {
 public:
  std::vector<InputEvent> pending;
  int polls = 0;
  // Appends to the caller's list and empties its own, so a scripted event is delivered by one poll
  // only.
  void PollEvents(std::vector<InputEvent>& events) override {
    ++polls;
    events.insert(events.end(), pending.begin(), pending.end());
    pending.clear();
  }
};

TEST_F(InputTest, BackendIsPolledEveryFrameAndStateIsPerRuntime) {
  auto backend = std::make_shared<ScriptedBackend>();
  Input::SetBackend(backend);
  backend->pending = {InputEvent::KeyChanged(KeyCode::Space, true), InputEvent::PointerMoved({7, 8})};
  Frames(2);
  EXPECT_EQ(backend->polls, 2);
  // The press arrived with the first poll; the second brought nothing, and the key stays held
  // until a release comes.
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));

  InputSimulator::PressKey(KeyCode::Escape);  // queued, never applied
  RestartEngine();
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  EXPECT_EQ(Input::MousePosition(), engine::Vector3(0, 0, 0));
  Frames(1);
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  EXPECT_EQ(backend->polls, 3);  // the device stays
  // The backend outlives a restart, as the third poll shows, so the test has to detach it itself.
  Input::SetBackend(nullptr);
}

}  // namespace
