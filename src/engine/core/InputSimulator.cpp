/*
 * Turns scripted mouse, wheel, key and touch actions into InputEvents and passes them straight to
 * Input::QueueEvent, so they queue in call order. Mouse calls that take a position queue a pointer
 * move before the button change. The only state kept here is the finger position map, which
 * beginning or moving a touch writes and ending or cancelling one reads.
 */
#include "engine/core/InputSimulator.h"

#include <map>

#include "engine/core/Input.h"

namespace engine {

namespace {

// Last position given for each simulated finger, so that ending a touch
// keeps it where it was.
std::map<int, Vector2>& FingerPositions() {
  // Entries stay after a touch ends; the next BeginTouch with the same id overwrites its entry.
  static std::map<int, Vector2> positions;
  return positions;
}

void QueueTouch(InputEvent::Kind kind, int fingerId, Vector2 position) {
  Input::QueueEvent(InputEvent::TouchChanged(kind, fingerId, position));
}

}  // namespace

void InputSimulator::MoveMouse(Vector2 position) { Input::QueueEvent(InputEvent::PointerMoved(position)); }

void InputSimulator::PressMouse(int button, Vector2 position) {
  MoveMouse(position);
  PressMouse(button);
}

void InputSimulator::PressMouse(int button) { Input::QueueEvent(InputEvent::MouseButtonChanged(button, true)); }

void InputSimulator::ReleaseMouse(int button, Vector2 position) {
  MoveMouse(position);
  ReleaseMouse(button);
}

void InputSimulator::ReleaseMouse(int button) { Input::QueueEvent(InputEvent::MouseButtonChanged(button, false)); }

void InputSimulator::Click(int button, Vector2 position) {
  PressMouse(button, position);
  // Needs no position, since the press has just queued the move there.
  ReleaseMouse(button);
}

void InputSimulator::Scroll(float notches) { Input::QueueEvent(InputEvent::Scrolled({0.0f, notches})); }

void InputSimulator::PressKey(KeyCode key) { Input::QueueEvent(InputEvent::KeyChanged(key, true)); }

void InputSimulator::ReleaseKey(KeyCode key) { Input::QueueEvent(InputEvent::KeyChanged(key, false)); }

void InputSimulator::BeginTouch(int fingerId, Vector2 position) {
  FingerPositions()[fingerId] = position;
  QueueTouch(InputEvent::Kind::TouchBegin, fingerId, position);
}

void InputSimulator::MoveTouch(int fingerId, Vector2 position) {
  FingerPositions()[fingerId] = position;
  QueueTouch(InputEvent::Kind::TouchMove, fingerId, position);
}

void InputSimulator::EndTouch(int fingerId) {
  // The lookup inserts a value-initialized Vector2 for a finger id that has no entry yet.
  QueueTouch(InputEvent::Kind::TouchEnd, fingerId, FingerPositions()[fingerId]);
}

void InputSimulator::CancelTouch(int fingerId) {
  QueueTouch(InputEvent::Kind::TouchCancel, fingerId, FingerPositions()[fingerId]);
}

}  // namespace engine
