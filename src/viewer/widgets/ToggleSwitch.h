#pragma once

#include <memory>
#include <string_view>

#include "app/analytics/IAnalyticsService.h"
#include "engine/core/Color.h"
#include "engine/core/Container.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/canvas/Graphic.h"

namespace velmora {

// A two-state switch of the scene's canvas: it shows the on or the off
// object, fades a graphic to the colour of the new state and reports each
// change of state (never the first one) to analytics.
class ToggleSwitch : public engine::MonoBehaviour {
 public:
  static constexpr std::string_view kToggleName = "scene_toggle_switch";

  ToggleSwitch();

  using Deps = engine::Inject<engine::InjectOptional<IAnalyticsService>>;
  void Construct(std::shared_ptr<IAnalyticsService> analytics) { analytics_ = std::move(analytics); }

  void SetState(bool on);
  bool State() const { return state_; }
  bool IsFading() const { return fade_.IsRunning(); }

  void SetTarget(std::shared_ptr<engine::canvas::Graphic> target) { target_ = std::move(target); }
  void SetOnObject(std::shared_ptr<engine::GameObject> object) { onObject_ = std::move(object); }
  void SetOffObject(std::shared_ptr<engine::GameObject> object) { offObject_ = std::move(object); }
  engine::Color OnColour() const { return onColour_; }
  void SetOnColour(engine::Color colour) { onColour_ = colour; }
  engine::Color OffColour() const { return offColour_; }
  void SetOffColour(engine::Color colour) { offColour_ = colour; }
  float FadeDuration() const { return fadeDuration_; }
  // Seconds; 0 or less sets the colour at once.
  void SetFadeDuration(float seconds) { fadeDuration_ = seconds; }

 private:
  engine::Routine Fade(engine::Color to);

  std::shared_ptr<IAnalyticsService> analytics_;
  std::shared_ptr<engine::canvas::Graphic> target_;
  engine::Color onColour_;
  engine::Color offColour_;
  std::shared_ptr<engine::GameObject> onObject_;
  std::shared_ptr<engine::GameObject> offObject_;
  float fadeDuration_ = 0.5f;
  engine::CoroutineHandle fade_;
  bool initialised_ = false;
  bool state_ = false;
};

}  // namespace velmora
