#pragma once

#include <memory>

#include "app/host/IDeviceProfile.h"
#include "engine/core/Container.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Vector2.h"
#include "viewer/input/IInputFrameSource.h"
#include "viewer/input/ViewerInputSettings.h"

namespace velmora {

// The one component of the viewer scene that reads the engine's input. Each
// frame it turns the mouse and the keyboard into one InputFrame (orbit, pan
// and zoom requests and a completed click) and raises InputFrameReady with
// it; the camera, the picker and the other consumers act inside that call.
//
// Mouse: a left drag orbits, a right drag pans, the wheel zooms. A left
// press and release count as a click when at most ClickMaxDuration passed
// and the pointer never went further than DragThreshold from the press
// position. A press that begins over a user-interface element neither
// orbits nor clicks; a held right button or a wheel turn over one is
// ignored. Keyboard: the arrows orbit (left, right) and zoom (up, down); A,
// D, W and S pan; nothing is read while a text field has the focus or
// Control, Command or Alt is held. Touches are not read.
//
// Without injected settings it raises no frames.
class InputManager : public engine::MonoBehaviour, public IInputFrameSource {
 public:
  using Interfaces = engine::Interfaces<IInputFrameSource>;
  using Deps = engine::Inject<ViewerInputSettings, engine::InjectOptional<IDeviceProfile>>;
  void Construct(std::shared_ptr<ViewerInputSettings> settings, std::shared_ptr<IDeviceProfile> deviceProfile);

  engine::Event<InputFrame>& InputFrameReady() override { return inputFrameReady_; }

  // Factors of a handheld device's mouse emulation.
  static constexpr float kHandheldOrbitFactor = 1.25f;
  static constexpr float kHandheldPanFactor = 0.75f;
  static constexpr float kHandheldWheelFactor = 0.75f;

  // Whether a text field of the scene's UI has the keyboard focus.
  static bool TextFieldHasFocus();

 protected:
  void Update() override;

 private:
  void ReadMouse();
  void ReadKeyboard();
  bool IsHandheld() const;

  engine::Event<InputFrame> inputFrameReady_;
  std::shared_ptr<ViewerInputSettings> settings_;
  std::shared_ptr<IDeviceProfile> deviceProfile_;

  engine::Vector2 orbitDelta_;
  engine::Vector2 panDelta_;
  float zoomDelta_ = 0.0f;
  bool clicked_ = false;
  engine::Vector2 clickPosition_;

  bool pressOverUi_ = false;
  engine::Vector2 pressPosition_;
  bool dragging_ = false;
  // Scaled engine time, in double precision so that a press of exactly
  // ClickMaxDuration still counts.
  double pressTime_ = 0.0;
};

}  // namespace velmora
