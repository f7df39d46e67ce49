/*
 * Runs the tour as a small state machine over step_: ShowTourStep dresses the overlay for the
 * current step, the On... methods record what the user did, and OnNextClicked moves on or
 * finishes. UpdateSpotlight measures the step's target and lays four panels and a frame around it,
 * retrying while there is no usable layout. The pulse and the hand are chains of scheduled
 * callbacks, each carrying a token. Raising the token ends the older chain, so stop calls come
 * before a restart. Attach has to run first, since without an overlay StartTourIfNeeded does
 * nothing.
 */
#include "home/HomeTour.h"

#include <algorithm>
#include <cmath>

#include "engine/core/PreferencesStore.h"
#include "engine/core/Text.h"
#include "engine/ui/ElementScheduler.h"
#include "engine/ui/ScheduledItem.h"
#include "engine/ui/ScrollView.h"
#include "home/HomeFilterChips.h"

namespace velmora {

using engine::ui::DisplayStyle;
using engine::ui::VisualElement;

namespace {

void SetDisplay(VisualElement* element, bool shown) {
  if (element) element->Style().display = shown ? DisplayStyle::Flex : DisplayStyle::None;
}

// The card's bottom padding in the style sheet, and its height before it is laid out.
constexpr float kStyledCardPadding = 154;
constexpr float kCardHeightFallback = 172;

// Turns down bounds that are not finite or have no area. UpdateSpotlight relies on this, because
// std::clamp needs an upper limit that is not below the lower one.
bool Usable(const engine::Rect& r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height) &&
         r.width > 0 && r.height > 0;
}

}  // namespace

// The chips are held by reference, so they must outlive the tour.
HomeTour::HomeTour(HomeTexts texts, HomeFilterChips& chips) : texts_(std::move(texts)), chips_(chips) {}

// A flag that was never written reads as 0, so the tour counts as not done.
bool HomeTour::IsDone() { return engine::PlayerPrefs::GetInt(HomeFilterChips::Keys::TourDone, 0) == 1; }

// The start button is kept even without a root. Elements are tested for null where they are used,
// so a layout lacking some of them still runs.
void HomeTour::Attach(VisualElement* root, std::shared_ptr<engine::ui::Button> start) {
  start_ = std::move(start);
  if (!root) return;
  overlay_ = root->Q(Names::Overlay);
  card_ = root->Q(Names::Card);
  frame_ = root->Q(Names::Frame);
  hand_ = root->Q(Names::Hand);
  if (hand_) hand_->SetPickingMode(engine::ui::PickingMode::Ignore);
  counter_ = root->Q<engine::ui::Label>(Names::Counter);
  title_ = root->Q<engine::ui::Label>(Names::Title);
  text_ = root->Q<engine::ui::Label>(Names::Text);
  finish_ = root->Q<engine::ui::Button>(Names::Finish);
  next_ = root->Q<engine::ui::Button>(Names::Next);
  for (std::size_t i = 0; i < panels_.size(); ++i) panels_[i] = root->Q(Names::Panels[i]);
  if (overlay_) {
    // The overlay lies in front of the screen but takes no pointer itself, so the chips and the
    // start button under it can still be used. The card takes the pointer.
    overlay_->SetPickingMode(engine::ui::PickingMode::Ignore);
    overlay_->BringToFront();
  }
  if (card_) card_->SetPickingMode(engine::ui::PickingMode::Position);
  if (frame_) frame_->SetPickingMode(engine::ui::PickingMode::Ignore);
}

// An unfinished tour begins again at the first step with both actions forgotten, as progress
// within the tour is not stored. A finished one only has its traces cleared from the screen.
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
  StopHand();
  ClearTourHighlights();
  HideSpotlight();
}

void HomeTour::ShowTourStep() {
  if (!active_ || step_ < 0 || step_ >= static_cast<int>(Steps.size())) return;
  const Step& row = Steps[static_cast<std::size_t>(step_)];
  // The two marks are replaced by name, so a translation may put them in either order. With step_
  // 0 and three steps the fallback reads "Step 1 of 3".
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
    // Drops the padding that card placement may have set for the previous step, so that the style
    // sheet's value applies again.
    overlay_->Style().paddingBottom = engine::ui::StyleKeyword::Null;
    overlay_->RemoveFromClassList(Classes::RetiredStep);
    overlay_->AddToClassList(Classes::Tour);
    overlay_->RemoveFromClassList(Classes::Step2Overlay);
    overlay_->RemoveFromClassList(Classes::Step3Overlay);
    if (card_) card_->RemoveFromClassList(Classes::Step2Card);
    // The type equals the row's index in Steps. Other methods test step_ itself, so reordering the
    // rows means changing both kinds of test.
    if (row.type == 1) {
      overlay_->AddToClassList(Classes::Step2Overlay);
      if (card_) card_->AddToClassList(Classes::Step2Card);
    } else if (row.type == 2) {
      overlay_->AddToClassList(Classes::Step3Overlay);
    }
  }
  ClearTourHighlights();
  // The highlight must be on before PulseTick runs, which ends its chain when the start button
  // lacks that class.
  if (auto* target = Target()) target->AddToClassList(Classes::Highlight);
  ScrollTargetIntoView();
  spotlightRetries_ = 0;
  UpdateTourNextButton();
  StopPulse();
  // StopPulse has already made older ticks stale. Raising the token again gives this step a chain
  // of its own, and the hand below works the same way.
  PulseTick(++pulseToken_);
  UpdateSpotlight();
  StopHand();
  if (active_ && hand_) {
    handPressed_ = false;
    HandCycle(++handToken_);
  }
  // Measures once more from the scheduler, because the texts, classes and scrolling set above can
  // still change the layout.
  if (overlay_) overlay_->Schedule().Execute([this] { UpdateSpotlight(); });
}

// Picks one chip for the hand to tap, where Target gives the whole container that the spotlight
// frames.
VisualElement* HomeTour::HandTarget() const {
  switch (step_) {
    case 0: {
      const auto& chips = chips_.CategoryButtons();
      // The trunk chip, else the left arm, else the preview.
      if (chips.size() > 3 && chips[3]) return chips[3].get();
      if (chips.size() > 1 && chips[1]) return chips[1].get();
      return chips_.PreviewContainer();
    }
    case 1: {
      for (const auto& chip : chips_.ModuleButtons()) {
        if (chip->Name() == HomeFilterChips::Names::SystemsChip) return chip.get();
      }
      if (!chips_.ModuleButtons().empty()) return chips_.ModuleButtons()[0].get();
      return chips_.ModuleContainer();
    }
    case 2: return start_.get();
    default: return nullptr;
  }
}

// Works in overlay coordinates and brings the hand in from the side the target lies on. For a 400
// by 800 overlay at the origin and a target at x 200, y 600, 100 wide and 50 high, the centre 250
// is right of 200. The inset is 10, the anchor 290 and the end (274, 599). The start x of 384 is
// clamped to 346, so the start is (346, 589).
HomeTour::HandPath HomeTour::ComputeHandPath(const engine::Rect& o, const engine::Rect& t) {
  const float targetCentre = t.x + t.width * 0.5f;
  const bool right = targetCentre >= o.x + o.width * 0.5f;
  const float inset = std::clamp(t.width * 0.08f, 10.0f, 20.0f);
  const float anchor = right ? t.x + t.width - o.x - inset : t.x - o.x + inset;
  float endX = right ? anchor - 16 : anchor - 38;
  float endY = t.y - o.y + t.height * 0.42f - 22;
  float startX = right ? endX + 110 : endX - 110;
  float startY = endY - 10;
  const float maxX = std::max(o.width - 54, 0.0f);
  const float maxY = std::max(o.height - 54, 0.0f);
  startX = std::clamp(startX, 0.0f, maxX);
  endX = std::clamp(endX, 0.0f, maxX);
  startY = std::clamp(startY, 0.0f, maxY);
  endY = std::clamp(endY, 0.0f, maxY);
  // At least 40 px of travel.
  if (std::abs(startX - endX) < 40) startX = std::clamp(right ? endX + 40 : endX - 40, 0.0f, maxX);
  return {startX, startY, endX, endY, !right};
}

void HomeTour::PlaceHand(float x, float y, float opacity) {
  if (!hand_) return;
  auto& style = hand_->Style();
  style.left = engine::ui::Length(x);
  style.top = engine::ui::Length(y);
  style.opacity = opacity;
}

// The token is compared when the delay ends, so steps queued before StopHand or a step change do
// nothing. All delays in HandCycle count from the start of the cycle, not from the step before.
void HomeTour::AfterHand(int token, long delayMs, std::function<void()> step) {
  if (!hand_) return;
  hand_->Schedule().Execute([this, token, step = std::move(step)] {
    if (active_ && token == handToken_ && hand_) step();
  })->StartingIn(delayMs);
}

// Each round measures the target anew, so the hand follows a layout that moved between rounds.
void HomeTour::HandCycle(int token) {
  if (!active_ || token != handToken_ || !hand_ || !overlay_) return;
  auto* target = HandTarget();
  if (!target) return;
  const engine::Rect o = overlay_->WorldBound();
  const engine::Rect t = target->WorldBound();
  if (!(o.width > 0 && o.height > 0 && t.width > 0 && t.height > 0)) {
    SetDisplay(hand_.get(), false);
    return;
  }
  const HandPath path = ComputeHandPath(o, t);
  SetDisplay(hand_.get(), true);
  hand_->RemoveFromClassList(Classes::HandPressed);
  hand_->EnableInClassList(Classes::HandStart, Steps[static_cast<std::size_t>(step_)].type == 2);
  hand_->EnableInClassList(Classes::HandMirrored, path.mirrored);
  auto press = [this] {
    handPressed_ = true;
    hand_->AddToClassList(Classes::HandPressed);
  };
  auto release = [this] { hand_->RemoveFromClassList(Classes::HandPressed); };
  auto next = [this, token] { HandCycle(token); };
  // Once the hand has pressed, later rounds stay at the target and tap every 1500 ms. Only the
  // first round after a step is shown travels: it moves at 120 ms, presses at 1120, releases at
  // 1700 and starts the next round at 2550.
  if (handPressed_) {
    PlaceHand(path.endX, path.endY, 0.9f);
    AfterHand(token, 240, press);
    AfterHand(token, 820, release);
    AfterHand(token, 1500, next);
  } else {
    PlaceHand(path.startX, path.startY, 0.25f);
    AfterHand(token, 120, [this, path] { PlaceHand(path.endX, path.endY, 0.9f); });
    AfterHand(token, 1120, press);
    AfterHand(token, 1700, release);
    AfterHand(token, 2550, next);
  }
}

void HomeTour::StopHand() {
  ++handToken_;
  handPressed_ = false;
  if (!hand_) return;
  hand_->RemoveFromClassList(Classes::HandPressed);
  hand_->RemoveFromClassList(Classes::HandStart);
  SetDisplay(hand_.get(), false);
}

VisualElement* HomeTour::Target() const {
  switch (step_) {
    case 0: return chips_.PreviewContainer();
    case 1: return chips_.ModuleContainer();
    case 2: return start_.get();
    default: return nullptr;
  }
}

// The second step needs a switch made during that step and a module still on. Switching the last
// module off therefore disables Next again.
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

// The condition is checked again here, so the step cannot be passed by a call that does not depend
// on the button's enabled state.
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

// Serves both the finish button and Next on the last step, so skipping the tour also writes the
// flag. Clearing active_ first makes callbacks that are still queued end without effect.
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
  StopHand();
  ClearTourHighlights();
  HideSpotlight();
  engine::PlayerPrefs::SetInt(HomeFilterChips::Keys::TourDone, 1);
  engine::PlayerPrefs::Save();
  categoryPicked_ = moduleSwitched_ = false;
}

void HomeTour::Hide() {
  Stop();
  SetDisplay(overlay_.get(), false);
}

// Leaves the overlay's own display as it is, which is what Hide adds. The next StartTourIfNeeded
// begins at the first step.
void HomeTour::Stop() {
  active_ = false;
  StopPulse();
  StopHand();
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
  // The card is placed before the hole size is checked, and in the last step only.
  PlaceTourCard(o, t);
  const float pad = Steps[static_cast<std::size_t>(step_)].margin;
  auto clampX = [&](float v) { return std::clamp(v, 0.0f, o.width); };
  auto clampY = [&](float v) { return std::clamp(v, 0.0f, o.height); };
  // The hole is the target grown by the step's margin and cut at the overlay's edges. A target 5
  // px from the left with a margin of 10 gives -5, which becomes 0.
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
  if (step_ != 2) KeepCardClearOfSpotlight(o, top, bottom);
  // Top and bottom panels span the full width, while left and right are only as high as the hole.
  // The four therefore meet without overlapping, in the order of Names::Panels.
  SetRect(panels_[0].get(), 0, 0, o.width, top);
  SetRect(panels_[1].get(), 0, top, left, holeHeight);
  SetRect(panels_[2].get(), right, top, o.width - right, holeHeight);
  SetRect(panels_[3].get(), 0, bottom, o.width, o.height - bottom);
  SetRect(frame_.get(), left, top, holeWidth, holeHeight);
  spotlightRetries_ = 0;
}

// Bottom padding lifts the card until it ends 12 px above the start button. With an overlay height
// of 800, a button top at 600 and a card of 172, the gap is 212 and the limit 620, so the padding
// is 212. A gap under 154 keeps the styled padding.
void HomeTour::PlaceTourCard(const engine::Rect& overlay, const engine::Rect& target) {
  if (step_ != 2 || !card_ || !overlay_) return;
  float cardHeight = card_->ResolvedHeight();
  if (!std::isfinite(cardHeight) || cardHeight <= 0) cardHeight = kCardHeightFallback;
  // Keeps the card clear of the start button: below it when there is room.
  const float gap = overlay.height - (target.y - overlay.y) + 12;
  const float upper = overlay.height - cardHeight - 8;
  const float padding = gap < kStyledCardPadding ? kStyledCardPadding : std::min(gap, std::max(kStyledCardPadding, upper));
  overlay_->Style().paddingBottom = engine::ui::Length(padding);
}

// With an overlay of 600, a card of 172 and a hole from 200 to 400, the styled card would span 274
// to 446 and cover the hole. Below it 192 px are free and 180 needed, so the padding becomes 20
// and the card spans 408 to 580. If neither side has room, the padding stays as it was.
void HomeTour::KeepCardClearOfSpotlight(const engine::Rect& overlay, float holeTop, float holeBottom) {
  if (!card_ || !overlay_) return;
  float cardHeight = card_->ResolvedHeight();
  if (!std::isfinite(cardHeight) || cardHeight <= 0) cardHeight = kCardHeightFallback;
  constexpr float kGap = 8;
  const float styledBottom = overlay.height - kStyledCardPadding;
  if (styledBottom - cardHeight >= holeBottom || styledBottom <= holeTop) {
    overlay_->Style().paddingBottom = engine::ui::StyleKeyword::Null;
    return;
  }
  if (overlay.height - holeBottom - kGap >= cardHeight + kGap) {
    overlay_->Style().paddingBottom = engine::ui::Length(overlay.height - holeBottom - kGap - cardHeight);
  } else if (holeTop - kGap >= cardHeight + kGap) {
    overlay_->Style().paddingBottom = engine::ui::Length(overlay.height - holeTop + kGap);
  }
}

void HomeTour::ScrollTargetIntoView() {
  auto* target = Target();
  if (!target) return;
  // Walks up the whole parent chain, so nested scroll views are scrolled from the innermost
  // outwards.
  for (auto* e = target->Parent(); e; e = e->Parent()) {
    if (auto* scroll = dynamic_cast<engine::ui::ScrollView*>(e)) scroll->ScrollTo(*target);
  }
}

void HomeTour::SetRect(VisualElement* element, float x, float y, float width, float height) {
  if (!element) return;
  // A side without area is hidden: a hole touching the left edge gives the left panel a width of
  // 0.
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

// Each failed measurement queues the next one after 90 ms, until one succeeds or the tour is no
// longer active.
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
  // The cast gives the list one element type, as the start button is held as a Button. All three
  // targets are cleared, whichever step was showing.
  for (VisualElement* target : {chips_.PreviewContainer(), chips_.ModuleContainer(), static_cast<VisualElement*>(start_.get())}) {
    if (!target) continue;
    target->RemoveFromClassList(Classes::Highlight);
    target->RemoveFromClassList(Classes::Pulse);
  }
}

// Runs on in the last step only, and also moves the spotlight along with the button on every tick.
// The class flips every 650 ms, so a full pulse takes 1300 ms.
void HomeTour::PulseTick(int token) {
  if (!active_ || token != pulseToken_ || step_ < 0 || step_ >= static_cast<int>(Steps.size())) return;
  if (Steps[static_cast<std::size_t>(step_)].type != 2) return;
  UpdateSpotlight();
  if (!start_ || !start_->ClassListContains(Classes::Highlight)) return;
  pulsePhase_ = !pulsePhase_;
  start_->EnableInClassList(Classes::Pulse, pulsePhase_);
  start_->Schedule().Execute([this, token] { PulseTick(token); })->StartingIn(kPulseMs);
}

// Resetting the phase makes the next chain begin with the pulse class switched on.
void HomeTour::StopPulse() {
  ++pulseToken_;
  pulsePhase_ = false;
  for (VisualElement* target : {chips_.PreviewContainer(), chips_.ModuleContainer(), static_cast<VisualElement*>(start_.get())}) {
    if (target) target->RemoveFromClassList(Classes::Pulse);
  }
}

}  // namespace velmora
