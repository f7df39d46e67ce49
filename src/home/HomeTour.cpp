#include "home/HomeTour.h"

#include <algorithm>
#include <cmath>

#include "engine/core/PreferencesStore.h"
#include "engine/core/Text.h"
#include "engine/ui/ElementScheduler.h"
#include "engine/ui/ScheduledItem.h"
#include "home/HomeFilterChips.h"

namespace velmora {

using engine::ui::DisplayStyle;
using engine::ui::VisualElement;

namespace {

void SetDisplay(VisualElement* element, bool shown) {
  if (element) element->Style().display = shown ? DisplayStyle::Flex : DisplayStyle::None;
}

bool Usable(const engine::Rect& r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height) &&
         r.width > 0 && r.height > 0;
}

}  // namespace

HomeTour::HomeTour(HomeTexts texts, HomeFilterChips& chips) : texts_(std::move(texts)), chips_(chips) {}

bool HomeTour::IsDone() { return engine::PlayerPrefs::GetInt(HomeFilterChips::Keys::TourDone, 0) == 1; }

void HomeTour::Attach(VisualElement* root, std::shared_ptr<engine::ui::Button> start) {
  start_ = std::move(start);
  if (!root) return;
  overlay_ = root->Q(Names::Overlay);
  card_ = root->Q(Names::Card);
  frame_ = root->Q(Names::Frame);
  counter_ = root->Q<engine::ui::Label>(Names::Counter);
  title_ = root->Q<engine::ui::Label>(Names::Title);
  text_ = root->Q<engine::ui::Label>(Names::Text);
  finish_ = root->Q<engine::ui::Button>(Names::Finish);
  next_ = root->Q<engine::ui::Button>(Names::Next);
  for (std::size_t i = 0; i < panels_.size(); ++i) panels_[i] = root->Q(Names::Panels[i]);
  if (overlay_) {
    overlay_->SetPickingMode(engine::ui::PickingMode::Ignore);
    overlay_->BringToFront();
  }
  if (card_) card_->SetPickingMode(engine::ui::PickingMode::Position);
  if (frame_) frame_->SetPickingMode(engine::ui::PickingMode::Ignore);
}

void HomeTour::StartTourIfNeeded() {
  if (!overlay_) return;
  if (!IsDone()) {
    active_ = true;
    categoryPicked_ = moduleSwitched_ = false;
    step_ = 0;
    SetDisplay(overlay_.get(), true);
    ShowTourStep();
    return;
  }
  SetDisplay(overlay_.get(), false);
  StopPulse();
  ClearTourHighlights();
  HideSpotlight();
}

void HomeTour::ShowTourStep() {
  if (!active_ || step_ < 0 || step_ >= static_cast<int>(Steps.size())) return;
  const Step& row = Steps[static_cast<std::size_t>(step_)];
  if (counter_) {
    std::string format = texts_.LocalizeOr("home.tour.counter", "Step {0} of {1}");
    format = engine::text::Replace(format, "{0}", std::to_string(step_ + 1));
    counter_->SetText(engine::text::Replace(format, "{1}", std::to_string(Steps.size())));
  }
  if (title_) title_->SetText(texts_.LocalizeOr(row.titleKey, row.titleFallback));
  if (text_) text_->SetText(texts_.LocalizeOr(row.textKey, row.textFallback));
  if (finish_) finish_->SetText(texts_.LocalizeOr("home.tour.finish", "Skip"));
  const bool last = step_ == static_cast<int>(Steps.size()) - 1;
  if (next_) next_->SetText(last ? texts_.LocalizeOr("home.tour.done", "Done") : texts_.LocalizeOr("home.tour.next", "Next"));
  if (overlay_) {
    overlay_->Style().paddingBottom = engine::ui::StyleKeyword::Null;
    overlay_->RemoveFromClassList(Classes::RetiredStep);
    overlay_->AddToClassList(Classes::Tour);
    overlay_->RemoveFromClassList(Classes::Step2Overlay);
    overlay_->RemoveFromClassList(Classes::Step3Overlay);
    if (card_) card_->RemoveFromClassList(Classes::Step2Card);
    if (row.type == 1) {
      overlay_->AddToClassList(Classes::Step2Overlay);
      if (card_) card_->AddToClassList(Classes::Step2Card);
    } else if (row.type == 2) {
      overlay_->AddToClassList(Classes::Step3Overlay);
    }
  }
  ClearTourHighlights();
  if (auto* target = Target()) target->AddToClassList(Classes::Highlight);
  spotlightRetries_ = 0;
  UpdateTourNextButton();
  StopPulse();
  PulseTick(++pulseToken_);
  UpdateSpotlight();
  if (overlay_) overlay_->Schedule().Execute([this] { UpdateSpotlight(); });
}

VisualElement* HomeTour::Target() const {
  switch (step_) {
    case 0: return chips_.PreviewContainer();
    case 1: return chips_.ModuleContainer();
    case 2: return start_.get();
    default: return nullptr;
  }
}

bool HomeTour::CanAdvanceTour() const {
  switch (step_) {
    case 0: return categoryPicked_;
    case 1: return moduleSwitched_ && chips_.AnyModuleChipOn();
    default: return true;
  }
}

void HomeTour::UpdateTourNextButton() {
  if (next_) next_->SetEnabled(CanAdvanceTour());
}

void HomeTour::OnFinishClicked() {
  if (active_) FinishTour();
}

void HomeTour::OnNextClicked() {
  if (!active_ || !CanAdvanceTour()) return;
  ++step_;
  if (step_ >= static_cast<int>(Steps.size())) FinishTour();
  else ShowTourStep();
}

void HomeTour::OnCategoryPicked() {
  if (!active_ || step_ != 0) return;
  categoryPicked_ = true;
  UpdateTourNextButton();
}

void HomeTour::OnModuleSwitched() {
  if (!active_ || step_ != 1) return;
  moduleSwitched_ = true;
  UpdateTourNextButton();
}

void HomeTour::FinishTour() {
  active_ = false;
  if (overlay_) {
    SetDisplay(overlay_.get(), false);
    for (auto name : {Classes::RetiredStep, Classes::Tour, Classes::Step2Overlay, Classes::Step3Overlay}) {
      overlay_->RemoveFromClassList(name);
    }
    overlay_->Style().paddingBottom = engine::ui::StyleKeyword::Null;
  }
  if (card_) card_->RemoveFromClassList(Classes::Step2Card);
  StopPulse();
  ClearTourHighlights();
  HideSpotlight();
  engine::PlayerPrefs::SetInt(HomeFilterChips::Keys::TourDone, 1);
  engine::PlayerPrefs::Save();
  categoryPicked_ = moduleSwitched_ = false;
}

void HomeTour::Stop() {
  active_ = false;
  StopPulse();
  categoryPicked_ = moduleSwitched_ = false;
  ClearTourHighlights();
  HideSpotlight();
}

void HomeTour::UpdateSpotlight() {
  if (!active_ || !overlay_) {
    HideSpotlight();
    return;
  }
  auto* target = Target();
  if (!target) {
    HideSpotlight();
    ScheduleSpotlightUpdate();
    return;
  }
  const engine::Rect o = overlay_->WorldBound();
  const engine::Rect t = target->WorldBound();
  if (!Usable(o) || !Usable(t)) {
    HideSpotlight();
    ScheduleSpotlightUpdate();
    return;
  }
  PlaceTourCard(o, t);
  const float pad = Steps[static_cast<std::size_t>(step_)].margin;
  auto clampX = [&](float v) { return std::clamp(v, 0.0f, o.width); };
  auto clampY = [&](float v) { return std::clamp(v, 0.0f, o.height); };
  const float left = clampX(t.x - o.x - pad);
  const float top = clampY(t.y - o.y - pad);
  const float right = clampX(t.x + t.width - o.x + pad);
  const float bottom = clampY(t.y + t.height - o.y + pad);
  const float holeWidth = std::max(right - left, 0.0f);
  const float holeHeight = std::max(bottom - top, 0.0f);
  if (holeWidth <= 1 || holeHeight <= 1) {
    HideSpotlight();
    ScheduleSpotlightUpdate();
    return;
  }
  SetRect(panels_[0].get(), 0, 0, o.width, top);
  SetRect(panels_[1].get(), 0, top, left, holeHeight);
  SetRect(panels_[2].get(), right, top, o.width - right, holeHeight);
  SetRect(panels_[3].get(), 0, bottom, o.width, o.height - bottom);
  SetRect(frame_.get(), left, top, holeWidth, holeHeight);
  spotlightRetries_ = 0;
}

void HomeTour::PlaceTourCard(const engine::Rect& overlay, const engine::Rect& target) {
  if (step_ != 2 || !card_ || !overlay_) return;
  float cardHeight = card_->ResolvedHeight();
  if (!std::isfinite(cardHeight) || cardHeight <= 0) cardHeight = 172;
  // Keeps the card clear of the start button: below it when there is room.
  const float gap = overlay.height - (target.y - overlay.y) + 12;
  const float upper = overlay.height - cardHeight - 8;
  const float padding = gap < 154 ? 154 : std::min(gap, std::max(154.0f, upper));
  overlay_->Style().paddingBottom = engine::ui::Length(padding);
}

void HomeTour::SetRect(VisualElement* element, float x, float y, float width, float height) {
  if (!element) return;
  if (width <= 0.5f || height <= 0.5f) {
    SetDisplay(element, false);
    return;
  }
  auto& style = element->Style();
  style.display = DisplayStyle::Flex;
  style.left = engine::ui::Length(x);
  style.top = engine::ui::Length(y);
  style.width = engine::ui::Length(width);
  style.height = engine::ui::Length(height);
}

void HomeTour::ScheduleSpotlightUpdate() {
  if (!active_ || !overlay_) return;
  ++spotlightRetries_;
  overlay_->Schedule().Execute([this] { UpdateSpotlight(); })->StartingIn(kSpotlightRetryMs);
}

void HomeTour::HideSpotlight() {
  for (auto& panel : panels_) SetDisplay(panel.get(), false);
  SetDisplay(frame_.get(), false);
}

void HomeTour::ClearTourHighlights() {
  for (VisualElement* target : {chips_.PreviewContainer(), chips_.ModuleContainer(), static_cast<VisualElement*>(start_.get())}) {
    if (!target) continue;
    target->RemoveFromClassList(Classes::Highlight);
    target->RemoveFromClassList(Classes::Pulse);
  }
}

void HomeTour::PulseTick(int token) {
  if (!active_ || token != pulseToken_ || step_ < 0 || step_ >= static_cast<int>(Steps.size())) return;
  if (Steps[static_cast<std::size_t>(step_)].type != 2) return;
  UpdateSpotlight();
  if (!start_ || !start_->ClassListContains(Classes::Highlight)) return;
  pulsePhase_ = !pulsePhase_;
  start_->EnableInClassList(Classes::Pulse, pulsePhase_);
  start_->Schedule().Execute([this, token] { PulseTick(token); })->StartingIn(kPulseMs);
}

void HomeTour::StopPulse() {
  ++pulseToken_;
  pulsePhase_ = false;
  for (VisualElement* target : {chips_.PreviewContainer(), chips_.ModuleContainer(), static_cast<VisualElement*>(start_.get())}) {
    if (target) target->RemoveFromClassList(Classes::Pulse);
  }
}

}  // namespace velmora
