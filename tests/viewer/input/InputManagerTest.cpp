/*
 * Drives the input manager with simulated mouse and keyboard input and checks the frames it
 * raises: orbit, pan and zoom deltas and clicks. The fixture builds the manager on a fresh object,
 * collects its frames in frames_ and parks the pointer at kStart. Tests set up input, run an
 * engine frame and then read the last collected frame, so input has to be in place before the
 * frame that should see it. Expected values follow from the default settings, which the first test
 * pins down.
 */
#include "viewer/input/InputManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/InputSimulator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextField.h"
#include "engine/ui/UIDocument.h"
#include "support/EngineTest.h"
#include "viewer/support/ViewerDoubles.h"

namespace velmora {
namespace {

using engine::InputSimulator;
using engine::KeyCode;
using engine::Vector2;

TEST(ViewerInputSettingsTest, AFreshInstanceHoldsTheDefaults) {
  ViewerInputSettings s;
  const std::vector<float> actual = {s.CameraOrbitSpeed,     s.CameraZoomSpeed,         s.CameraPanSpeed,
                                     s.MouseOrbitSensitivity, s.WheelZoomSensitivity,    s.DragThreshold,
                                     s.PinchZoomSensitivity,  s.TwoFingerPanSensitivity, s.TouchDragThreshold,
                                     s.ClickMaxDuration,      s.DoubleClickInterval,     s.KeyboardOrbitSpeed,
                                     s.KeyboardZoomSpeed,     s.KeyboardPanSpeed,        s.MinDistance,
                                     s.MaxDistance,           s.MaxElevation,            s.FocusDistanceMin,
                                     s.FocusDistanceMax,      s.FocusDistance,           s.TransitionDuration};
  const std::vector<float> expected = {5, 0.17f, 0.02f, 4, 12, 10, 0.005f, 0.024f, 10, 0.2f, 0.3f,
                                       120, 30, 30, 0.02f, 10, 85, 0.005f, 1, 0.16f, 0.4f};
  EXPECT_EQ(actual, expected);
  // Ties the struct to the 21 values listed above: a float added to the settings but not to this
  // test changes the size and fails here.
  EXPECT_EQ(sizeof(ViewerInputSettings), 21 * sizeof(float));
}

class InputManagerTest : public testing::EngineTest {
 protected:
  InputManagerTest() { Build(nullptr); }

  void Build(std::shared_ptr<IDeviceProfile> profile, bool withSettings = true) {
    // The old manager's callback writes to this same frames_, so it has to go before a new one is
    // built, or engine frames would be collected twice.
    if (object_) engine::Object::DestroyImmediate(object_);
    frames_.clear();
    object_ = engine::GameObject::Create("Input");
    // Kept inactive until settings, profile and listener are in place, so the manager does not
    // start running half set up.
    object_->SetActive(false);
    manager_ = object_->AddComponent<InputManager>();
    manager_->Construct(withSettings ? std::make_shared<ViewerInputSettings>() : nullptr, std::move(profile));
    manager_->InputFrameReady().Add([this](InputFrame frame) { frames_.push_back(frame); });
    object_->SetActive(true);
    // Takes the pointer's jump to kStart in a frame of its own and throws that frame away, so
    // tests start with no leftover movement.
    InputSimulator::MoveMouse(kStart);
    Frames(1);
    frames_.clear();
  }

  // The last frame raised.
  const InputFrame& Last() const { return frames_.back(); }
  int Clicks() const {
    int clicks = 0;
    for (const auto& frame : frames_) clicks += frame.Clicked();
    return clicks;
  }

  static constexpr Vector2 kStart{400.0f, 300.0f};
  std::shared_ptr<engine::GameObject> object_;
  std::shared_ptr<InputManager> manager_;
  std::vector<InputFrame> frames_;
};

TEST_F(InputManagerTest, EveryFrameRaisesOneFrameAlsoWhenNothingHappened) {
  Frames(3);
  ASSERT_EQ(frames_.size(), 3u);
  for (const auto& frame : frames_) {
    EXPECT_EQ(frame.OrbitDelta(), Vector2::Zero());
    EXPECT_EQ(frame.PanDelta(), Vector2::Zero());
    EXPECT_EQ(frame.ZoomDelta(), 0.0f);
    EXPECT_FALSE(frame.Clicked());
    EXPECT_EQ(frame.ClickPosition(), Vector2::Zero());
  }
}

TEST_F(InputManagerTest, WithoutSettingsNoFrameIsRaised) {
  Build(nullptr, false);
  InputSimulator::Click(0, kStart);
  Frames(3);
  EXPECT_TRUE(frames_.empty());
}

// A press, a wait and a release, with the pointer moved while held and in
// the release frame. Hold times are sums the clock adds exactly.
struct ClickCase {
  const char* name;
  double heldSeconds;
  Vector2 heldAt;      // where the pointer is while the button is held (offset)
  Vector2 releasedAt;  // where it is released (offset)
  bool click;
};

void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

// The settings' longest click, as the clock compares it.
constexpr double kLongestPress = static_cast<double>(ViewerInputSettings{}.ClickMaxDuration);

class ClickRuleTest : public InputManagerTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickRuleTest, APressAndReleaseIsAClickOnlyWhenShortAndStill) {
  const auto& c = GetParam();
  // A whole-second clock and halves of the hold that add up exactly, so that
  // the boundary case measures exactly the longest press.
  Engine().RunFrame(std::floor(Engine().Time()) + 1.0 - Engine().Time());
  ASSERT_EQ(Engine().Time(), std::floor(Engine().Time()));
  InputSimulator::PressMouse(0, kStart);
  // The press is seen in this half-second frame and pressedAt is read after it, so that half
  // second is not part of the hold. If it were, even the 0.125 s case would exceed the 0.2 s
  // limit.
  Engine().RunFrame(0.5);
  double pressedAt = Engine().Time();
  // The pointer is at heldAt for the middle frame and at releasedAt for the last one, so a case
  // can stray and come back.
  InputSimulator::MoveMouse(kStart + c.heldAt);
  Engine().RunFrame(c.heldSeconds / 2);
  InputSimulator::ReleaseMouse(0, kStart + c.releasedAt);
  Engine().RunFrame(c.heldSeconds / 2);
  ASSERT_EQ(Engine().Time() - pressedAt, c.heldSeconds) << "held exactly as long as the case says";
  ASSERT_EQ(Clicks(), c.click ? 1 : 0);
  if (c.click) {
    EXPECT_TRUE(Last().Clicked());
    EXPECT_EQ(Last().ClickPosition(), kStart + c.releasedAt);
  }
  Frames(1);
  EXPECT_FALSE(Last().Clicked()) << "a click lasts one frame";
}

// Both limits are inclusive. An offset of (6, 8) is 10 pixels long, equal to the threshold, and
// still clicks, while 11 does not. Straying 11 pixels and returning also fails, so the manager
// must take note of movement during the hold, not just compare the two ends.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClickRuleTest,
    ::testing::Values(ClickCase{"Still", 0.125, {0, 0}, {0, 0}, true},
                      ClickCase{"ExactlyTheLongestPress", kLongestPress, {0, 0}, {0, 0}, true},
                      ClickCase{"JustLongerThanTheLongestPress", kLongestPress + 1.0 / 1024, {0, 0}, {0, 0}, false},
                      ClickCase{"TooLong", 0.25, {0, 0}, {0, 0}, false},
                      ClickCase{"MovedTenPixels", 0.125, {6, 8}, {6, 8}, true},
                      ClickCase{"MovedElevenPixelsAndBack", 0.125, {11, 0}, {0, 0}, false},
                      ClickCase{"ReleasedElevenPixelsAway", 0.125, {0, 0}, {0, 11}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The pointer jumps far in the press's own frame (a tap after moving, the
// pointer entering the window, a synthetic click): that movement came
// before the press, so it does not orbit, and the press still clicks there.
TEST_F(InputManagerTest, MovementInThePressFrameDoesNotOrbitAndThePressClicksWhereItIs) {
  // Counted as a drag, this jump would orbit by 300 x 0.1 x 4 and -200 x 0.1 x 4, that is (120,
  // -80).
  const Vector2 far = kStart + Vector2(300.0f, -200.0f);
  InputSimulator::MoveMouse(far);
  InputSimulator::PressMouse(0, far);
  Frames(1);
  ASSERT_NE(engine::Input::MouseDelta(), Vector2::Zero()) << "the jump is in the press frame";
  EXPECT_EQ(Last().OrbitDelta(), Vector2::Zero());
  Frames(1);
  EXPECT_EQ(Last().OrbitDelta(), Vector2::Zero());
  InputSimulator::ReleaseMouse(0, far);
  Frames(1);
  EXPECT_EQ(Clicks(), 1);
  EXPECT_EQ(Last().ClickPosition(), far);

  // A drag after the press still orbits.
  InputSimulator::MoveMouse(far);
  InputSimulator::PressMouse(0, far);
  Frames(1);
  InputSimulator::MoveMouse(far + Vector2(20, -10));
  Frames(1);
  EXPECT_EQ(Last().OrbitDelta(), Vector2(8.0f, -4.0f));
  InputSimulator::ReleaseMouse(0);
  Frames(1);
}

TEST_F(InputManagerTest, APressOverAnInterfaceElementNeitherOrbitsNorClicks) {
  // A button over the lower left quarter of the screen.
  auto document = engine::GameObject::Create("Screen")->AddComponent<engine::ui::UIDocument>();
  auto button = std::make_shared<engine::ui::Button>();
  button->Style().position = engine::ui::Position::Absolute;
  button->Style().left = 0.0f;
  button->Style().top = 400.0f;
  button->Style().width = 640.0f;
  button->Style().height = 400.0f;
  document->RootVisualElement()->SetPickingMode(engine::ui::PickingMode::Ignore);
  document->RootVisualElement()->Add(button);
  Frames(2);
  // Pointer positions count y upwards while styles count top downwards: on a screen 800 high, y
  // 100 is 700 from the top, inside the button's 400 to 800.
  const Vector2 overButton{100.0f, 100.0f};
  const Vector2 elsewhere{900.0f, 600.0f};
  ASSERT_TRUE(engine::Input::IsPointerOverUi(overButton));
  ASSERT_FALSE(engine::Input::IsPointerOverUi(elsewhere));

  InputSimulator::PressMouse(0, overButton);
  Frames(1);
  // Five pixels stay under the click threshold of 10, so it is the element, not the distance, that
  // rules out a click.
  InputSimulator::MoveMouse(overButton + Vector2(5, 0));
  Frames(1);
  InputSimulator::ReleaseMouse(0);
  Frames(1);
  for (const auto& frame : frames_) EXPECT_EQ(frame.OrbitDelta(), Vector2::Zero());
  EXPECT_EQ(Clicks(), 0);

  // The flag went with the release: the next press elsewhere clicks.
  frames_.clear();
  InputSimulator::Click(0, elsewhere);
  Frames(2);
  EXPECT_EQ(Clicks(), 1);

  // A right drag and the wheel over the element are ignored in that frame.
  frames_.clear();
  InputSimulator::MoveMouse(overButton);
  // Held from here to the end of the test: a right press over the element does not rule out
  // panning later, once the pointer has left it.
  InputSimulator::PressMouse(1);
  Frames(1);
  InputSimulator::MoveMouse(overButton + Vector2(20, 0));
  InputSimulator::Scroll(1.0f);
  Frames(1);
  EXPECT_EQ(Last().PanDelta(), Vector2::Zero());
  EXPECT_EQ(Last().ZoomDelta(), 0.0f);
  // The long move off the element gets a frame of its own, so the next one holds only 20 pixels,
  // which pan by 2, and one notch, which zooms by 1 x 0.1 x 12.
  InputSimulator::MoveMouse(elsewhere);
  Frames(1);
  InputSimulator::MoveMouse(elsewhere + Vector2(20, 0));
  InputSimulator::Scroll(1.0f);
  Frames(1);
  EXPECT_EQ(Last().PanDelta(), Vector2(2.0f, 0.0f));
  EXPECT_FLOAT_EQ(Last().ZoomDelta(), 1.2f);
}

TEST_F(InputManagerTest, DragsAndTheWheelBecomeOrbitPanAndZoomDeltas) {
  // Left drag: the movement axes (pixels x 0.1) times the orbit sensitivity.
  InputSimulator::PressMouse(0, kStart);
  Frames(1);
  InputSimulator::MoveMouse(kStart + Vector2(20, -10));
  Frames(1);
  EXPECT_EQ(Last().OrbitDelta(), Vector2(8.0f, -4.0f));
  Frames(1);
  EXPECT_EQ(Last().OrbitDelta(), Vector2::Zero()) << "held still: a zero delta";
  InputSimulator::ReleaseMouse(0);
  Frames(1);

  // Right drag: the raw axes, no factor.
  InputSimulator::PressMouse(1);
  Frames(1);
  // The pointer was left at (20, -10) from kStart, so this is a move of (10, 60) pixels, hence the
  // pan of (1, 6).
  InputSimulator::MoveMouse(kStart + Vector2(30, 50));
  Frames(1);
  EXPECT_EQ(Last().PanDelta(), Vector2(1.0f, 6.0f));
  InputSimulator::ReleaseMouse(1);
  Frames(1);

  // Wheel: notches x 0.1 x the wheel sensitivity, above a dead zone of 0.001.
  InputSimulator::Scroll(-2.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(Last().ZoomDelta(), -2.4f);
  // The dead zone applies before the sensitivity: 0.01 notches give 0.001, which is not above it,
  // while 0.02 give 0.002 and so a zoom of 0.002 x 12. Measured after the factor, both would have
  // passed.
  InputSimulator::Scroll(0.01f);
  Frames(1);
  EXPECT_EQ(Last().ZoomDelta(), 0.0f);
  InputSimulator::Scroll(0.02f);
  Frames(1);
  EXPECT_FLOAT_EQ(Last().ZoomDelta(), 0.024f);
}

TEST_F(InputManagerTest, AHandheldDeviceOrbitsFurtherAndPansAndZoomsLess) {
  Build(std::make_shared<testing::FixedDeviceProfile>(true, false));
  InputSimulator::PressMouse(0, kStart);
  // Both buttons are held so that one movement yields an orbit and a pan in the same frame. Twenty
  // pixels are 2 on the axis, giving an orbit of 10 and a pan of 1.5; the wheel's 1.2 shrinks to
  // 0.9.
  InputSimulator::PressMouse(1, kStart);
  Frames(1);
  InputSimulator::MoveMouse(kStart + Vector2(20, 0));
  InputSimulator::Scroll(1.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(Last().OrbitDelta().x, 2.0f * 4.0f * 1.25f);
  EXPECT_FLOAT_EQ(Last().PanDelta().x, 2.0f * 0.75f);
  EXPECT_FLOAT_EQ(Last().ZoomDelta(), 1.2f * 0.75f);
}

// Holds what one frame should give with all the listed keys down. Only the horizontal orbit is
// compared; its vertical part is not checked.
struct KeyCase {
  const char* name;
  std::vector<KeyCode> keys;
  float orbitX;
  float zoom;
  Vector2 pan;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyboardTest : public InputManagerTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyboardTest, HeldKeysGiveDeltasPerSecond) {
  const auto& c = GetParam();
  for (auto key : c.keys) InputSimulator::PressKey(key);
  Frames(1);
  // One frame of 1/60 s: 120/s orbits 2, 30/s zooms or pans 0.5.
  EXPECT_FLOAT_EQ(Last().OrbitDelta().x, c.orbitX);
  EXPECT_FLOAT_EQ(Last().ZoomDelta(), c.zoom);
  EXPECT_FLOAT_EQ(Last().PanDelta().x, c.pan.x);
  EXPECT_FLOAT_EQ(Last().PanDelta().y, c.pan.y);
}

// Panning runs against the key: A gives +0.5 and D -0.5 in x, W gives -0.5 and S +0.5 in y.
// Opposite arrows add up, -2 + 2 = 0. Control, Alt and Command silence the key held with them,
// whether it orbits, zooms or pans, while Shift does not.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyboardTest,
    ::testing::Values(KeyCase{"Left", {KeyCode::LeftArrow}, -2, 0, {0, 0}},
                      KeyCase{"Right", {KeyCode::RightArrow}, 2, 0, {0, 0}},
                      KeyCase{"Up", {KeyCode::UpArrow}, 0, 0.5f, {0, 0}},
                      KeyCase{"Down", {KeyCode::DownArrow}, 0, -0.5f, {0, 0}},
                      KeyCase{"A", {KeyCode::A}, 0, 0, {0.5f, 0}},
                      KeyCase{"D", {KeyCode::D}, 0, 0, {-0.5f, 0}},
                      KeyCase{"W", {KeyCode::W}, 0, 0, {0, -0.5f}},
                      KeyCase{"S", {KeyCode::S}, 0, 0, {0, 0.5f}},
                      KeyCase{"LeftAndRightCancel", {KeyCode::LeftArrow, KeyCode::RightArrow}, 0, 0, {0, 0}},
                      KeyCase{"ShiftDoesNotBlock", {KeyCode::LeftShift, KeyCode::RightArrow}, 2, 0, {0, 0}},
                      KeyCase{"ControlBlocks", {KeyCode::LeftControl, KeyCode::RightArrow}, 0, 0, {0, 0}},
                      KeyCase{"AltBlocks", {KeyCode::RightAlt, KeyCode::UpArrow}, 0, 0, {0, 0}},
                      KeyCase{"CommandBlocks", {KeyCode::LeftCommand, KeyCode::W}, 0, 0, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputManagerTest, TypingIntoAFocusedTextFieldDoesNotPan) {
  auto document = engine::GameObject::Create("Search")->AddComponent<engine::ui::UIDocument>();
  auto field = std::make_shared<engine::ui::TextField>();
  document->RootVisualElement()->Add(field);
  Frames(1);
  ASSERT_NE(document->GetPanel(), nullptr);
  document->GetPanel()->SetFocusedElement(field.get());
  InputSimulator::PressKey(KeyCode::W);
  InputSimulator::PressKey(KeyCode::A);
  Frames(1);
  EXPECT_EQ(Last().PanDelta(), Vector2::Zero());

  document->GetPanel()->SetFocusedElement(nullptr);
  // W and A are still held, so losing the focus alone brings the pan back: A gives x 0.5 and W
  // gives y -0.5.
  Frames(1);
  EXPECT_EQ(Last().PanDelta(), Vector2(0.5f, -0.5f));
}

}  // namespace
}  // namespace velmora
