/*
 * Gathers one frame of mouse and keyboard input into member fields and raises it as a single
 * InputFrame. Update clears the fields, lets the mouse reading assign its values, lets the
 * keyboard reading add to them, and then invokes the event. Only the state of the left press lasts
 * from frame to frame, since telling a click from a drag needs the press, the movement and the
 * release together.
 */
#include "viewer/input/InputManager.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/TextField.h"
#include "engine/ui/UIDocument.h"
#include "engine/ui/Panel.h"
#include "engine/ui/VisualElement.h"
#include "engine/ui/canvas/InputField.h"

namespace velmora {

namespace {

constexpr std::string_view kMouseX = "Mouse X";
constexpr std::string_view kMouseY = "Mouse Y";
constexpr std::string_view kScrollWheel = "Mouse ScrollWheel";
constexpr float kWheelDeadZone = 0.001f;

using engine::Input;
using engine::KeyCode;

constexpr KeyCode kNavigationKeys[] = {KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::UpArrow, KeyCode::DownArrow,
                                       KeyCode::A,         KeyCode::D,          KeyCode::W,       KeyCode::S};
constexpr KeyCode kBlockingModifiers[] = {KeyCode::LeftControl, KeyCode::RightControl, KeyCode::LeftCommand,
                                          KeyCode::RightCommand, KeyCode::LeftAlt,      KeyCode::RightAlt};

template <std::size_t N>
bool AnyHeld(const KeyCode (&keys)[N]) {
  for (auto key : keys) {
    if (Input::GetKey(key)) return true;
  }
  return false;
}

engine::Vector2 MousePosition() { return engine::Vector2(Input::MousePosition()); }

}  // namespace

void InputManager::Construct(std::shared_ptr<ViewerInputSettings> settings,
                             std::shared_ptr<IDeviceProfile> deviceProfile) {
  settings_ = std::move(settings);
  deviceProfile_ = std::move(deviceProfile);
}

// The profile is optional; without one the device counts as not handheld and the factors stay at
// 1.
bool InputManager::IsHandheld() const { return deviceProfile_ && deviceProfile_->IsHandheld(); }

void InputManager::Update() {
  if (!settings_) return;
  // The fields outlive the frame and the keyboard adds to them, so without this reset a held key
  // would build up and a click would repeat.
  orbitDelta_ = engine::Vector2::Zero();
  panDelta_ = engine::Vector2::Zero();
  zoomDelta_ = 0.0f;
  clicked_ = false;
  clickPosition_ = engine::Vector2::Zero();

  // The mouse goes first because it assigns the deltas; run second, it would overwrite what the
  // keys added.
  ReadMouse();
  ReadKeyboard();
  inputFrameReady_.Invoke(InputFrame(orbitDelta_, panDelta_, zoomDelta_, clicked_, clickPosition_));
}

void InputManager::ReadMouse() {
  const auto& settings = *settings_;
  bool overUi = Input::IsPointerOverUi();
  double now = engine::Runtime::Current().Time();

  bool pressedNow = Input::GetMouseButtonDown(0);
  if (pressedNow) {
    // Decided at the press and kept until the release, so a drag begun on the model goes on
    // orbiting when the pointer crosses a UI element.
    pressOverUi_ = overUi;
    if (!overUi) {
      pressPosition_ = MousePosition();
      pressTime_ = now;
      dragging_ = false;
    }
  } else if (Input::GetMouseButtonUp(0)) {
    // The pointer may have moved in the release frame itself, where the
    // held-button test below no longer runs.
    bool movedAway = engine::Vector2::Distance(pressPosition_, MousePosition()) > settings.DragThreshold;
    // With the defaults, a release 0.15 s after the press and 4 pixels away is a click; after 0.25
    // s it is not.
    if (!pressOverUi_ && !dragging_ && !movedAway && settings.ClickMaxDuration >= now - pressTime_) {
      clicked_ = true;
      clickPosition_ = MousePosition();
    }
    pressOverUi_ = false;
  }

  // The press frame's movement came before the press (a tap after moving,
  // the pointer entering the window, a synthetic click): it does not orbit.
  if (Input::GetMouseButton(0) && !pressOverUi_ && !pressedNow) {
    // Stays set until the next press off the UI, so moving 12 pixels away and back does not end in
    // a click. Orbiting does not wait for this threshold.
    if (engine::Vector2::Distance(pressPosition_, MousePosition()) > settings.DragThreshold) dragging_ = true;
    // An axis value of 0.5 with sensitivity 4 gives 2, or 2.5 on a handheld.
    float factor = settings.MouseOrbitSensitivity * (IsHandheld() ? kHandheldOrbitFactor : 1.0f);
    orbitDelta_ = engine::Vector2(Input::GetAxis(kMouseX), Input::GetAxis(kMouseY)) * factor;
  }

  if (Input::GetMouseButton(1)) {
    if (overUi) return;
    float factor = IsHandheld() ? kHandheldPanFactor : 1.0f;
    panDelta_ = engine::Vector2(Input::GetAxisRaw(kMouseX), Input::GetAxisRaw(kMouseY)) * factor;
  }

  if (overUi) return;
  float wheel = Input::GetAxis(kScrollWheel);
  // Compares the magnitude, so tiny readings in either direction are dropped.
  if (std::fabs(wheel) > kWheelDeadZone) {
    zoomDelta_ = settings.WheelZoomSensitivity * wheel * (IsHandheld() ? kHandheldWheelFactor : 1.0f);
  }
}

void InputManager::ReadKeyboard() {
  // Tested first so that the scene search for a focused text field runs only while a navigation
  // key is held.
  if (!AnyHeld(kNavigationKeys)) return;
  if (AnyHeld(kBlockingModifiers) || TextFieldHasFocus()) return;
  const auto& settings = *settings_;
  // Scaling by the frame time makes the speed independent of the frame rate: 120 per second over
  // 0.02 s adds 2.4. Opposite keys held together cancel out.
  float dt = engine::Time::DeltaTime();
  if (Input::GetKey(KeyCode::LeftArrow)) orbitDelta_.x -= dt * settings.KeyboardOrbitSpeed;
  if (Input::GetKey(KeyCode::RightArrow)) orbitDelta_.x += dt * settings.KeyboardOrbitSpeed;
  if (Input::GetKey(KeyCode::UpArrow)) zoomDelta_ += dt * settings.KeyboardZoomSpeed;
  if (Input::GetKey(KeyCode::DownArrow)) zoomDelta_ -= dt * settings.KeyboardZoomSpeed;
  // The pan signs run against the orbit arrows: A adds to x where the left arrow subtracts.
  if (Input::GetKey(KeyCode::A)) panDelta_.x += dt * settings.KeyboardPanSpeed;
  if (Input::GetKey(KeyCode::D)) panDelta_.x -= dt * settings.KeyboardPanSpeed;
  if (Input::GetKey(KeyCode::W)) panDelta_.y -= dt * settings.KeyboardPanSpeed;
  if (Input::GetKey(KeyCode::S)) panDelta_.y += dt * settings.KeyboardPanSpeed;
}

bool InputManager::TextFieldHasFocus() {
  auto& scene = engine::Runtime::Current().GetScene();
  for (const auto& document : scene.FindObjectsOfType<engine::ui::UIDocument>()) {
    if (!document->IsActiveAndEnabled()) continue;
    auto* panel = document->GetPanel();
    if (!panel) continue;
    // The focus may sit on an element nested inside the text field, so the parents are searched
    // too.
    for (auto* element = panel->FocusedElement(); element; element = element->Parent()) {
      if (dynamic_cast<engine::ui::TextField*>(element)) return true;
    }
  }
  // Canvas input fields are not part of a document's panel and need their own search.
  for (const auto& field : scene.FindObjectsOfType<engine::canvas::InputField>()) {
    if (field->IsActiveAndEnabled() && field->IsFocused()) return true;
  }
  return false;
}

}  // namespace velmora
