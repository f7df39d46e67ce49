/*
 * Switches the tutorial card between its step look and its completion look by filling labels and
 * toggling the display of its parts. Open brings up the card, after which ShowStep or ShowComplete
 * chooses what it contains and SetProgress moves the bar. Elements missing from the attached set
 * are skipped, so a partial card still works.
 */
#include "main_viewer/GestureOverlayPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "main_viewer/AnimatedPopup.h"
#include "main_viewer/ViewerIndicators.h"

namespace velmora {

namespace {

void Display(engine::ui::VisualElement* element, bool shown) { AnimatedPopup::Show(element, shown); }

void SetText(const std::shared_ptr<engine::ui::Label>& label, std::string_view text) {
  if (label) label->SetText(std::string(text));
}

}  // namespace

// Hides the done button whatever the card showed before, so reopening a finished card needs
// ShowComplete afterwards to bring the button back.
void GestureOverlayPanel::Open(std::string_view closeText) {
  Display(e_.overlay.get(), true);
  if (e_.close) e_.close->SetText(std::string(closeText));
  Display(e_.done.get(), false);
  if (e_.overlay) e_.overlay->BringToFront();
}

void GestureOverlayPanel::ShowStep(std::string_view counter, std::string_view title, std::string_view text) {
  SetText(e_.counter, counter);
  SetText(e_.title, title);
  SetText(e_.text, text);
  Display(e_.fill.get(), true);
  Display(e_.percent.get(), true);
  Display(e_.step.get(), true);
  Display(e_.done.get(), false);
}

void GestureOverlayPanel::ShowComplete(std::string_view title, std::string_view text, std::string_view doneText) {
  SetText(e_.counter, "");
  SetText(e_.title, title);
  SetText(e_.text, text);
  if (e_.done) e_.done->SetText(std::string(doneText));
  Display(e_.step.get(), false);
  Display(e_.fill.get(), false);
  Display(e_.percent.get(), false);
  Display(e_.done.get(), true);
  if (e_.done) e_.done->BringToFront();
}

void GestureOverlayPanel::SetProgress(float fraction) {
  // The finite check comes first because std::clamp would let a NaN through. NaN and infinities
  // become 0, and 1.25 becomes 1, so the bar never runs past its full width.
  const float clamped = std::clamp(std::isfinite(fraction) ? fraction : 0.0f, 0.0f, 1.0f);
  if (e_.fill) e_.fill->Style().width = engine::ui::Length::Percent(clamped * 100.0f);
  SetText(e_.percent, ViewerIndicators::PercentText(clamped) + " %");
}

void GestureOverlayPanel::Close() {
  Display(e_.overlay.get(), false);
  Display(e_.done.get(), false);
}

}  // namespace velmora
