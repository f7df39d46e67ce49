#pragma once

namespace velmora {

// Every tuning value of the 3D viewer's input and camera. One instance, built
// with these defaults, is shared by all consumers; nothing changes it while
// the application runs.
//
// Thresholds compare as follows: a press becomes a drag once the pointer is
// strictly further than DragThreshold from where it went down; a release is a
// click when at most ClickMaxDuration passed since the press; a second click
// forms a double click when at most DoubleClickInterval passed since the first.
struct ViewerInputSettings {
  // Orbit camera: degrees of turn per orbit unit, distance change per zoom
  // unit, world movement per pan unit.
  float CameraOrbitSpeed = 5.0f;
  float CameraZoomSpeed = 0.17f;
  float CameraPanSpeed = 0.02f;
  // Mouse: factor of the movement axes while the left button is held, and of
  // the wheel.
  float MouseOrbitSensitivity = 4.0f;
  float WheelZoomSensitivity = 12.0f;
  // Pixels.
  float DragThreshold = 10.0f;
  // Touch gestures; kept for the handheld builds, read by nothing here (the
  // input manager reads the mouse and the keyboard only).
  float PinchZoomSensitivity = 0.005f;
  float TwoFingerPanSensitivity = 0.024f;
  float TouchDragThreshold = 10.0f;
  // Seconds.
  float ClickMaxDuration = 0.2f;
  float DoubleClickInterval = 0.3f;
  // Keyboard deltas per second while an arrow key (orbit, zoom) or A, D, W,
  // S (pan) is held.
  float KeyboardOrbitSpeed = 120.0f;
  float KeyboardZoomSpeed = 30.0f;
  float KeyboardPanSpeed = 30.0f;
  // Orbit camera limits, in world units and degrees.
  float MinDistance = 0.02f;
  float MaxDistance = 10.0f;
  float MaxElevation = 85.0f;
  // Framing of one object: the distance behind it, clamped to
  // [FocusDistanceMin, FocusDistanceMax] before the field-of-view scale.
  float FocusDistanceMin = 0.005f;
  float FocusDistanceMax = 1.0f;
  float FocusDistance = 0.16f;
  // Seconds of a camera transition before its scale (never below 0.1 s
  // after it).
  float TransitionDuration = 0.4f;
};

}  // namespace velmora
