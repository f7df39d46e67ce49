/*
 * Runs the tip display as a routine: each turn of Run shows a random tip, waits for a FadeOpacity
 * in, a pause and a FadeOpacity out, then starts again.
 */
#include "ui/widgets/RotatingHints.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Label.h"
#include "ui/widgets/UiRandom.h"

namespace velmora {

void RotatingHints::ShowRandomTip(engine::ui::Label* label, const std::vector<std::string>& tips) {
  if (!label || tips.empty()) return;
  // The upper bound is exclusive, so three tips give index 0, 1 or 2.
  label->SetText(tips[static_cast<std::size_t>(UiRandom::Range(0, static_cast<int>(tips.size())))]);
  label->Style().opacity = 1.0f;
}

engine::Routine RotatingHints::FadeOpacity(std::shared_ptr<engine::ui::VisualElement> element, float from, float to,
                                           float duration) {
  if (!element) co_return;
  float elapsed = 0.0f;
  while (elapsed < duration) {
    elapsed += engine::Time::DeltaTime();
    float t = duration > 0.0f ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
    element->Style().opacity = from + (to - from) * t;
    co_yield nullptr;
  }
  // Also covers a duration of zero or less, for which the loop never runs.
  element->Style().opacity = to;
}

engine::Routine RotatingHints::Run(std::shared_ptr<engine::ui::Label> label, const std::vector<std::string>* tips,
                                   float displaySeconds, float fadeSeconds) {
  if (!label) co_return;
  if (!tips || tips->empty()) {
    label->SetText("");
    co_return;
  }
  // Tested again after each fade-out, so a list emptied meanwhile ends the loop before a tip is
  // picked.
  while (!tips->empty()) {
    ShowRandomTip(label.get(), *tips);
    co_yield FadeOpacity(label, 0.0f, 1.0f, fadeSeconds);
    co_yield engine::WaitForSeconds{displaySeconds};
    co_yield FadeOpacity(label, 1.0f, 0.0f, fadeSeconds);
  }
  label->SetText("");
}

}  // namespace velmora
