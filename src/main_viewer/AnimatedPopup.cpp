/*
 * Shows and hides a pop-up through its inline display, its picking mode and one class, leaving the
 * delayed half of each transition to the element's own scheduler. Every open, close or immediate
 * hide raises a shared counter, and a scheduled step acts only while the counter still equals the
 * number it captured. Those steps hold weak pointers to the element and the counter, so a pending
 * step neither keeps a replaced element alive nor touches a destroyed pop-up.
 */
#include "main_viewer/AnimatedPopup.h"

#include "engine/ui/ElementScheduler.h"
#include "engine/ui/ScheduledItem.h"
#include "engine/ui/VisualElement.h"

namespace velmora {

using engine::ui::DisplayStyle;
using engine::ui::PickingMode;
using engine::ui::VisualElement;

void AnimatedPopup::Attach(std::shared_ptr<VisualElement> element) { element_ = std::move(element); }

void AnimatedPopup::Show(VisualElement* element, bool shown) {
  if (element) element->Style().display = shown ? DisplayStyle::Flex : DisplayStyle::None;
}

// Only an explicit inline value of None counts as hidden. An unset display, or one that holds a
// style keyword instead of a value, counts as displayed; a null element does not.
bool AnimatedPopup::IsInlineDisplayed(const VisualElement* element) {
  if (!element) return false;
  const auto& display = element->InlineStyleValues().display;
  return !(display.IsSet() && display.keyword() == engine::ui::StyleKeyword::Undefined &&
           display.value() == DisplayStyle::None);
}

void AnimatedPopup::HideElement(VisualElement* element, std::string_view openClass) {
  if (!element) return;
  element->SetPickingMode(PickingMode::Ignore);
  element->RemoveFromClassList(openClass);
  Show(element, false);
}

bool AnimatedPopup::IsDisplayed() const { return IsInlineDisplayed(element_.get()); }

bool AnimatedPopup::IsShown() const { return IsDisplayed() && element_->ClassListContains(kOpenClass); }

void AnimatedPopup::Open(std::int64_t frame, bool animate) {
  if (!element_) return;
  const int id = ++*sequence_;
  openedFrame_ = frame;
  Show(element_.get(), true);
  element_->SetPickingMode(PickingMode::Position);
  element_->BringToFront();
  if (!animate) {
    element_->AddToClassList(kOpenClass);
    return;
  }
  std::weak_ptr<VisualElement> weak = element_;
  std::weak_ptr<int> sequence = sequence_;
  element_->Schedule()
      .Execute([weak, sequence, id] {
        auto element = weak.lock();
        auto current = sequence.lock();
        if (element && current && *current == id) element->AddToClassList(kOpenClass);
      })
      ->StartingIn(kOpenDelayMs);
}

void AnimatedPopup::CloseWithTransition(std::function<void()> onHidden) {
  if (!element_) return;
  // If Open took 1 and this close takes 2, reopening within 180 ms makes the counter 3; the step
  // holding 2 then returns, and onHidden is not called.
  const int id = ++*sequence_;
  element_->SetPickingMode(PickingMode::Ignore);
  element_->RemoveFromClassList(kOpenClass);
  std::weak_ptr<VisualElement> weak = element_;
  std::weak_ptr<int> sequence = sequence_;
  element_->Schedule()
      .Execute([weak, sequence, id, onHidden = std::move(onHidden)] {
        auto element = weak.lock();
        auto current = sequence.lock();
        if (!element || !current || *current != id) return;
        Show(element.get(), false);
        if (onHidden) onHidden();
      })
      ->StartingIn(kCloseDelayMs);
}

void AnimatedPopup::HideAtOnce() {
  // Raised even when no element is attached, so a step still pending on an earlier element is
  // cancelled as well.
  ++*sequence_;
  HideElement(element_.get());
}

}  // namespace velmora
