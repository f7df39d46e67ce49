#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace engine::ui {
class Label;
class VisualElement;
}  // namespace engine::ui

namespace velmora {

// The rotating hints of the loading screen and the busy panel: a random tip
// fades in, stays, fades out, and the next one follows, for as long as the
// routine runs (on the owning view). The tip list is read through the pointer
// at each turn, so the owner may replace it; it must outlive the routine
// (a member of the view the routine runs on).
class RotatingHints {
 public:
  static constexpr float DefaultDisplaySeconds = 14.0f;
  static constexpr float DefaultFadeSeconds = 0.5f;

  // Without a label it ends at once; without tips it empties the label and ends.
  static engine::Routine Run(std::shared_ptr<engine::ui::Label> label, const std::vector<std::string>* tips,
                             float displaySeconds, float fadeSeconds);
  // Fades an element's opacity over scaled frame time, ending at `to`.
  static engine::Routine FadeOpacity(std::shared_ptr<engine::ui::VisualElement> element, float from, float to,
                                     float duration);
  // Puts a random tip of the list on the label at full opacity (nothing for
  // an empty list or no label).
  static void ShowRandomTip(engine::ui::Label* label, const std::vector<std::string>& tips);
};

}  // namespace velmora
