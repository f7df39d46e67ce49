/*
 * Turns queued raw events into the input state that stays fixed for a frame. BeginFrame runs in
 * the runtime's Input phase: it clears the per-frame values, ages the touches, adds the backend's
 * events to the queue, applies them through Apply until one has to wait, and then smooths the key
 * axes. The public functions mostly read the result through Attached, which also hooks that phase
 * on first use. InputState belongs to one runtime, while the backend is held in a static of its
 * own.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <deque>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/core/RuntimeLocal.h"

namespace engine {

namespace {

constexpr float kMouseAxisSensitivity = 0.1f;
constexpr float kWheelAxisSensitivity = 0.1f;
constexpr float kKeyAxisSensitivity = 3.0f;
constexpr float kKeyAxisGravity = 3.0f;
constexpr float kKeyAxisDeadZone = 0.001f;

struct TrackedTouch {
  Touch touch;
  // Unscaled time of the last event applied to this touch; deltaTime is measured from it.
  double lastChange = 0.0;
};

// Everything that belongs to one runtime.
struct InputState {
  // Indexed by key code. Mouse buttons share the range, which is why AnyKey and AnyKeyDown cover
  // them too. `held` lasts until a release, `down` and `up` for one frame.
  std::bitset<kKeyCodeCount> held, down, up;
  Vector2 mousePosition;
  Vector2 mouseDelta;
  Vector2 scrollDelta;
  // Includes touches that ended or were cancelled this frame; they leave the list at the next
  // BeginFrame.
  std::vector<TrackedTouch> touches;
  // Smoothed axis values, carried from frame to frame because Smooth moves on from the previous
  // one.
  float horizontal = 0.0f;
  float vertical = 0.0f;
  // Events not applied yet, oldest first. It may keep entries after a frame when one of them had
  // to wait.
  std::deque<InputEvent> queue;
  std::function<bool(Vector2)> pointerOverUi;
  std::set<std::string, std::less<>> reportedAxes;
};

// Kept outside InputState so that neither Reset nor a change of runtime drops the device.
std::shared_ptr<IInputBackend>& Backend() {
  static std::shared_ptr<IInputBackend> backend;
  return backend;
}

void BeginFrame();

// The current runtime's input state; the first use under a runtime hooks its
// Input phase.
InputState& Attached() {
  return RuntimeLocal<InputState>::Get(FramePhase::Input, [](InputState&) { BeginFrame(); });
}

// Unscaled, so that touch timing does not follow the game's time scale; 0 without a runtime.
double Now() { return Runtime::HasCurrent() ? Runtime::Current().UnscaledTime() : 0.0; }

// Must pass before a key is used as an index, because bitset's operator[] does no bounds check.
// Code 0 is refused as well.
bool ValidKey(KeyCode key) {
  int index = static_cast<int>(key);
  return index > 0 && index < kKeyCodeCount;
}

// Relies on the mouse key codes being consecutive. The button is not checked here, so callers
// check its range before they use the result.
KeyCode MouseKey(int button) { return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button); }

// Finds only a touch that is still down, so a finger id can be used again while its ended touch is
// still listed. The pointer is into the vector and does not survive a push_back.
TrackedTouch* FindTouch(InputState& state, int fingerId) {
  for (auto& tracked : state.touches) {
    if (tracked.touch.fingerId == fingerId && tracked.touch.phase != TouchPhase::Ended &&
        tracked.touch.phase != TouchPhase::Canceled) {
      return &tracked;
    }
  }
  return nullptr;
}

// What one frame's events already changed, so that a second change of the
// same key or finger waits for the next frame.
struct FrameChanges {
  std::bitset<kKeyCodeCount> keys;
  std::set<int> fingers;
};

// Applies one event; false when it must wait for the next frame.
bool Apply(InputState& state, const InputEvent& event, FrameChanges& changes, double now) {
  switch (event.kind) {
    case InputEvent::Kind::PointerMove:
      // Summed, since several moves can arrive in one frame: x going 10, 14, 20 gives a delta of
      // 10.
      state.mouseDelta += event.position - state.mousePosition;
      state.mousePosition = event.position;
      return true;
    case InputEvent::Kind::Scroll:
      state.scrollDelta += event.scroll;
      return true;
    case InputEvent::Kind::MouseButton:
    case InputEvent::Kind::Key: {
      KeyCode key = event.kind == InputEvent::Kind::Key ? event.key : MouseKey(event.button);
      bool valid = event.kind == InputEvent::Kind::Key ? ValidKey(key)
                                                       : event.button >= 0 && event.button < kMouseButtonCount;
      // Answers true so that the event is dropped; false would leave it at the front and block the
      // queue.
      if (!valid) return true;
      auto index = static_cast<std::size_t>(key);
      if (state.held[index] == event.pressed) return true;  // a repeat: nothing changes
      // The key has already changed this frame. For a press and release in one batch, the release
      // waits, and `held` stays true for a whole frame.
      if (changes.keys[index]) return false;
      changes.keys[index] = true;
      state.held[index] = event.pressed;
      (event.pressed ? state.down : state.up)[index] = true;
      return true;
    }
    case InputEvent::Kind::TouchBegin: {
      // A finger that lifted this frame and touches again waits, so that its end is seen before
      // the new touch starts.
      if (changes.fingers.count(event.fingerId) != 0) return false;
      if (FindTouch(state, event.fingerId) != nullptr) return true;  // already down
      changes.fingers.insert(event.fingerId);
      TrackedTouch tracked;
      tracked.touch.fingerId = event.fingerId;
      tracked.touch.position = tracked.touch.rawPosition = event.position;
      tracked.touch.phase = TouchPhase::Began;
      tracked.lastChange = now;
      state.touches.push_back(tracked);
      return true;
    }
    case InputEvent::Kind::TouchMove: {
      auto* tracked = FindTouch(state, event.fingerId);
      // A move for a finger that is not down is dropped.
      if (tracked == nullptr) return true;
      tracked->touch.deltaPosition += event.position - tracked->touch.position;
      tracked->touch.position = event.position;
      // A touch that began this frame keeps Began even if it also moved, otherwise readers would
      // miss its start. Moves are not entered in `changes`, so any number of them fit in one
      // frame.
      if (tracked->touch.phase != TouchPhase::Began) tracked->touch.phase = TouchPhase::Moved;
      tracked->touch.deltaTime = static_cast<float>(now - tracked->lastChange);
      tracked->lastChange = now;
      return true;
    }
    case InputEvent::Kind::TouchEnd:
    case InputEvent::Kind::TouchCancel: {
      // An end in the same frame as its begin waits, which gives the touch one full frame as
      // Began.
      if (changes.fingers.count(event.fingerId) != 0) return false;
      auto* tracked = FindTouch(state, event.fingerId);
      if (tracked == nullptr) return true;
      changes.fingers.insert(event.fingerId);
      tracked->touch.deltaPosition += event.position - tracked->touch.position;
      tracked->touch.position = event.position;
      tracked->touch.phase =
          event.kind == InputEvent::Kind::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
      tracked->touch.deltaTime = static_cast<float>(now - tracked->lastChange);
      tracked->lastChange = now;
      return true;
    }
  }
  return true;
}

// Two keys of one side count once, and opposite sides cancel out: D with right arrow gives 1, D
// with A gives 0.
float KeyAxisRaw(const InputState& state, KeyCode positive1, KeyCode positive2, KeyCode negative1,
                 KeyCode negative2) {
  auto held = [&](KeyCode key) { return state.held[static_cast<std::size_t>(key)]; };
  float value = 0.0f;
  if (held(positive1) || held(positive2)) value += 1.0f;
  if (held(negative1) || held(negative2)) value -= 1.0f;
  return value;
}

// One step of a key axis. With dt 0.1 the step is 0.3: from -0.6 towards 1 the value first snaps
// to 0 and then reaches 0.3, while with no key held -0.6 goes to -0.3.
float Smooth(float value, float target, float dt) {
  if (target != 0.0f) {
    if (value != 0.0f && (value > 0.0f) != (target > 0.0f)) value = 0.0f;  // snap
    return Mathf::MoveTowards(value, target, kKeyAxisSensitivity * dt);
  }
  return Mathf::MoveTowards(value, 0.0f, kKeyAxisGravity * dt);
}

float HorizontalRaw(const InputState& state) {
  return KeyAxisRaw(state, KeyCode::RightArrow, KeyCode::D, KeyCode::LeftArrow, KeyCode::A);
}
float VerticalRaw(const InputState& state) {
  return KeyAxisRaw(state, KeyCode::UpArrow, KeyCode::W, KeyCode::DownArrow, KeyCode::S);
}

void BeginFrame() {
  auto& state = Attached();
  double now = Now();
  // Per-frame values are cleared before events are applied, as the events below fill them again.
  // Held keys and the pointer position stay.
  state.down.reset();
  state.up.reset();
  state.mouseDelta = Vector2::Zero();
  state.scrollDelta = Vector2::Zero();
  // These touches have been readable for a frame in their final phase.
  std::erase_if(state.touches, [](const TrackedTouch& tracked) {
    return tracked.touch.phase == TouchPhase::Ended || tracked.touch.phase == TouchPhase::Canceled;
  });
  for (auto& tracked : state.touches) {
    // Assumed still until an event says otherwise; this also ends Began after one frame.
    tracked.touch.phase = TouchPhase::Stationary;
    tracked.touch.deltaPosition = Vector2::Zero();
  }

  if (auto backend = Backend()) {
    std::vector<InputEvent> polled;
    backend->PollEvents(polled);
    // Added behind events left from the last frame or queued by hand, which keeps the order of
    // arrival.
    state.queue.insert(state.queue.end(), polled.begin(), polled.end());
  }
  FrameChanges changes;
  while (!state.queue.empty()) {
    // The refused event stays at the front and holds back everything behind it. Press, release,
    // press of one key in a single batch therefore takes three frames.
    if (!Apply(state, state.queue.front(), changes, now)) break;
    state.queue.pop_front();
  }

  float dt = Runtime::HasCurrent() ? static_cast<float>(Runtime::Current().UnscaledDeltaTime()) : 0.0f;
  // Done after the events, so a key pressed this frame already moves its axis.
  state.horizontal = Smooth(state.horizontal, HorizontalRaw(state), dt);
  state.vertical = Smooth(state.vertical, VerticalRaw(state), dt);
}

bool ValidButton(int button) { return button >= 0 && button < kMouseButtonCount; }

// Answers the value of a named axis; false when the name is unknown.
bool ReadAxis(std::string_view name, bool raw, float& value) {
  auto& state = Attached();
  if (name == "Mouse X") {
    value = state.mouseDelta.x * kMouseAxisSensitivity;
  } else if (name == "Mouse Y") {
    value = state.mouseDelta.y * kMouseAxisSensitivity;
  } else if (name == "Mouse ScrollWheel") {
    value = state.scrollDelta.y * kWheelAxisSensitivity;
  } else if (name == "Horizontal") {
    value = raw ? HorizontalRaw(state) : state.horizontal;
  } else if (name == "Vertical") {
    value = raw ? VerticalRaw(state) : state.vertical;
  } else {
    return false;
  }
  // Applies to each axis read without `raw`, and hides the tiny remainders of smoothing.
  if (!raw && std::fabs(value) < kKeyAxisDeadZone) value = 0.0f;
  return true;
}

float Axis(std::string_view name, bool raw) {
  float value = 0.0f;
  if (ReadAxis(name, raw, value)) return value;
  auto& state = Attached();
  // insert reports true only for a new name, so a component that asks every frame logs one error.
  // Reset empties the set, after which the name can be reported again.
  if (state.reportedAxes.insert(std::string(name)).second) {
    Debug::LogError("Input axis \"" + std::string(name) + "\" is not set up.");
  }
  return 0.0f;
}

}  // namespace

// The button is checked before MouseKey, since an out-of-range number could land on the code of
// some other key.
bool Input::GetMouseButton(int button) { return ValidButton(button) && GetKey(MouseKey(button)); }
bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && GetKeyDown(MouseKey(button)); }
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && GetKeyUp(MouseKey(button)); }

Vector3 Input::MousePosition() { return Vector3(Attached().mousePosition); }
Vector2 Input::MouseScrollDelta() { return Attached().scrollDelta; }
Vector2 Input::MouseDelta() { return Attached().mouseDelta; }

bool Input::GetKey(KeyCode key) { return ValidKey(key) && Attached().held[static_cast<std::size_t>(key)]; }
bool Input::GetKeyDown(KeyCode key) { return ValidKey(key) && Attached().down[static_cast<std::size_t>(key)]; }
bool Input::GetKeyUp(KeyCode key) { return ValidKey(key) && Attached().up[static_cast<std::size_t>(key)]; }
bool Input::AnyKey() { return Attached().held.any(); }
bool Input::AnyKeyDown() { return Attached().down.any(); }

float Input::GetAxis(std::string_view axisName) { return Axis(axisName, false); }
float Input::GetAxisRaw(std::string_view axisName) { return Axis(axisName, true); }

int Input::TouchCount() { return static_cast<int>(Attached().touches.size()); }

// Returns a copy. An index is good only within the frame, because BeginFrame removes finished
// touches and moves later ones forward.
Touch Input::GetTouch(int index) {
  auto& touches = Attached().touches;
  if (index < 0 || static_cast<std::size_t>(index) >= touches.size()) {
    throw std::out_of_range("Input::GetTouch: index " + std::to_string(index) + " is out of bounds.");
  }
  return touches[static_cast<std::size_t>(index)].touch;
}

void Input::SetPointerOverUiQuery(std::function<bool(Vector2)> query) { Attached().pointerOverUi = std::move(query); }

bool Input::IsPointerOverUi() { return IsPointerOverUi(Attached().mousePosition); }

bool Input::IsPointerOverUi(Vector2 screenPosition) {
  auto& query = Attached().pointerOverUi;
  // An empty function counts as not over UI, so passing one to SetPointerOverUiQuery removes the
  // query.
  return query && query(screenPosition);
}

void Input::SetBackend(std::shared_ptr<IInputBackend> backend) {
  // Called for its side effect: it hooks the current runtime's Input phase, so polling does not
  // have to wait for some other input call.
  Attached();
  Backend() = std::move(backend);
}

void Input::QueueEvent(const InputEvent& event) { Attached().queue.push_back(event); }

// Also clears the pointer position, the smoothed axes and the pointer-over-UI query, which has to
// be registered again afterwards. The backend stays set.
void Input::Reset() { Attached() = InputState{}; }

}  // namespace engine
