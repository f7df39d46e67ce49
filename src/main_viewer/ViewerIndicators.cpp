/*
 * Drives the viewer's download, busy and message elements, each of which may be missing. The
 * download and busy methods write state straight to the elements, and the busy flag also decides
 * whether TurnSpinner does anything. The message methods share a counter: each one raises it,
 * which invalidates any hiding that was scheduled earlier.
 */
#include "main_viewer/ViewerIndicators.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/ui/ElementScheduler.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScheduledItem.h"
#include "engine/ui/VisualElement.h"
#include "main_viewer/AnimatedPopup.h"

namespace velmora {

namespace {

void Display(engine::ui::VisualElement* element, bool shown) { AnimatedPopup::Show(element, shown); }

void SetClass(engine::ui::VisualElement* element, std::string_view className, bool on) {
  if (element) element->EnableInClassList(className, on);
}

}  // namespace

std::string ViewerIndicators::PercentText(float fraction) {
  // A non-finite fraction counts as 0, because clamp would let NaN through to the integer
  // conversion.
  const double percent = std::clamp(static_cast<double>(std::isfinite(fraction) ? fraction : 0.0f), 0.0, 1.0) * 100.0;
  return std::to_string(static_cast<long>(std::nearbyint(percent)));
}

void ViewerIndicators::SetDownloadActive(bool active) {
  // The panel is shown even when active is false; only the class, label and percentage follow the
  // flag. SetDownloadPanelVisible(false) is the call that hides the panel.
  Display(e_.downloadPanel.get(), true);
  SetClass(e_.downloadPanel.get(), kDownloadActiveClass, active);
  Display(e_.downloadLabel.get(), active);
  Display(e_.downloadPercent.get(), active);
  if (!active) SetDownloadProgress(0, "");
}

void ViewerIndicators::SetDownloadProgress(float fraction, std::string_view text) {
  if (e_.downloadLabel) e_.downloadLabel->SetText(std::string(text));
  const float percent = std::clamp(std::isfinite(fraction) ? fraction : 0.0f, 0.0f, 1.0f) * 100.0f;
  if (e_.downloadFill) e_.downloadFill->Style().width = engine::ui::Length::Percent(percent);
  // PercentText expects a fraction, so the clamped percentage is divided back: 0.5 gives a fill of
  // 50 percent and the text "50 %".
  if (e_.downloadPercent) e_.downloadPercent->SetText(PercentText(percent / 100.0f) + " %");
}

void ViewerIndicators::SetDownloadPanelVisible(bool visible) {
  Display(e_.downloadPanel.get(), visible);
  SetClass(e_.downloadPanel.get(), kDownloadActiveClass, false);
  Display(e_.downloadLabel.get(), false);
  Display(e_.downloadPercent.get(), false);
}

void ViewerIndicators::SetBusy(bool busy, std::string_view text) {
  busy_ = busy;
  // A blank text keeps the label's previous wording.
  if (e_.busyLabel && !engine::text::IsBlank(text)) e_.busyLabel->SetText(std::string(text));
  Display(e_.busyPanel.get(), busy);
  if (busy && e_.busyPanel) e_.busyPanel->BringToFront();
}

void ViewerIndicators::TurnSpinner() {
  if (!busy_ || !e_.busySpinner) return;
  const double angle = engine::Time::UnscaledSinceStart() * kSpinnerDegreesPerSecond;
  // Reduces the angle to one turn: after 2 seconds 840 degrees become 120. The clamp absorbs
  // rounding at the ends.
  const double degrees = std::clamp(angle - 360.0 * std::floor(angle / 360.0), 0.0, 360.0);
  e_.busySpinner->Style().rotate = engine::ui::Rotate(static_cast<float>(degrees));
}

void ViewerIndicators::ShowTimedMessage(std::string_view text, int milliseconds) {
  const int id = ++*messageId_;
  if (e_.messageLabel) e_.messageLabel->SetText(std::string(text));
  Display(e_.messageBar.get(), true);
  if (!e_.messageBar) return;
  // The scheduled callback holds weak references, so it neither prolongs the life of the bar nor
  // touches this object after it is gone.
  std::weak_ptr<engine::ui::VisualElement> bar = e_.messageBar;
  std::weak_ptr<int> counter = messageId_;
  e_.messageBar->Schedule()
      .Execute([bar, counter, id] {
        auto alive = bar.lock();
        auto current = counter.lock();
        // Hides only if no later message call raised the counter: with id 3 captured and the
        // counter at 4, the bar stays as it is.
        if (alive && current && *current == id) Display(alive.get(), false);
      })
      ->StartingIn(std::max(milliseconds, kShortestMessageMs));
}

void ViewerIndicators::ShowMessage(std::string_view text) {
  ++*messageId_;
  if (e_.messageLabel) e_.messageLabel->SetText(std::string(text));
  Display(e_.messageBar.get(), true);
}

void ViewerIndicators::HideMessage() {
  ++*messageId_;
  Display(e_.messageBar.get(), false);
}

}  // namespace velmora
