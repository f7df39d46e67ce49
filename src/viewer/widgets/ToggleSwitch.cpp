/*
 * SetState swaps the two objects at once, while the target's colour follows in a coroutine, or
 * directly when the duration is not positive or the component is not active and enabled.
 */
#include "viewer/widgets/ToggleSwitch.h"

#include "app/host/AppConstants.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"

namespace velmora {

namespace {
// The palette's switch colours.
constexpr int kOnSlot = 4;
constexpr int kOffSlot = 6;
}  // namespace

ToggleSwitch::ToggleSwitch()
    : onColour_(AppConstants::PaletteColor(kOnSlot)), offColour_(AppConstants::PaletteColor(kOffSlot)) {}

void ToggleSwitch::SetState(bool on) {
  // Tested before the fields change: state_ must still hold the old state, and initialised_ keeps
  // the first call unreported.
  if (initialised_ && on != state_ && analytics_) analytics_->ReportToggle(kToggleName, on);
  state_ = on;
  initialised_ = true;
  if (engine::IsAlive(onObject_)) onObject_->SetActive(on);
  if (engine::IsAlive(offObject_)) offObject_->SetActive(!on);
  if (!engine::IsAlive(target_)) return;
  if (fade_.IsRunning()) StopCoroutine(fade_);
  fade_ = {};
  engine::Color to = on ? onColour_ : offColour_;
  if (fadeDuration_ > 0.0f && IsActiveAndEnabled()) {
    fade_ = StartCoroutine(Fade(to));
  } else {
    target_->SetColor(to);
  }
}

engine::Routine ToggleSwitch::Fade(engine::Color to) {
  // Starts from the colour shown now, so a switch in mid-fade does not jump. With a duration of
  // 0.5 s, 0.1 s elapsed gives t = 0.2.
  engine::Color from = target_->GetColor();
  float elapsed = 0.0f;
  while (fadeDuration_ > elapsed) {
    elapsed += engine::Time::DeltaTime();
    float t = engine::Mathf::Clamp01(elapsed / fadeDuration_);
    if (engine::IsAlive(target_)) {
      target_->SetColor(engine::Color(from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                                      from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t));
    }
    co_yield nullptr;
  }
  if (engine::IsAlive(target_)) target_->SetColor(to);
}

}  // namespace velmora
