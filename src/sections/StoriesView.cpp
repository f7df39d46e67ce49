#include "sections/StoriesView.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/ElementScheduler.h"
#include "engine/ui/ScheduledItem.h"
#include "engine/ui/UiEvents.h"
#include "sections/CardElements.h"
#include "settings_tools/ElementDisplay.h"

namespace velmora::sections {

using engine::ui::VisualElement;

float StoriesView::Now() { return engine::Time::UnscaledSinceStart(); }

void StoriesView::Awake() {
  ScreenView::Awake();
  LookUpElements();
}

void StoriesView::OnEnable() {
  ScreenView::OnEnable();
  Unregister();
  LookUpElements();
  Register();
  if (slides_.empty()) {
    ShowEmptyState();
  } else {
    ShowSlide(currentIndex_);
  }
}

void StoriesView::OnDisable() {
  StopTimer();
  Unregister();
  ScreenView::OnDisable();
}

void StoriesView::LookUpElements() {
  auto root = DocumentRoot();
  progressBar_ = root ? root->Q(Names::ProgressBar) : nullptr;
  slideHost_ = root ? root->Q(Names::SlideHost) : nullptr;
  actionBar_ = root ? root->Q({}, Names::ActionBarClass) : nullptr;
  close_ = root ? root->Q(Names::Close) : nullptr;
  actionButton_ = root ? root->Q<engine::ui::Button>(Names::ActionButton) : nullptr;
  leftZone_ = root ? root->Q(Names::LeftZone) : nullptr;
  rightZone_ = root ? root->Q(Names::RightZone) : nullptr;
  if (root && slides_.empty()) ShowEmptyState();
}

void StoriesView::Register() {
  if (close_) {
    callbacks_.emplace_back(close_.get(), close_->RegisterCallback<engine::ui::ClickEvent>([this](auto& event) {
      event.StopPropagation();
      if (!canSkip_) return;
      if (Analytics()) Analytics()->ReportUiAction("stories_close");
      Close.Invoke();
    }));
  }
  if (actionButton_) {
    actionToken_ = actionButton_->Clicked().Add([this] {
      if (Analytics()) Analytics()->ReportUiAction("stories_action");
      Action.Invoke(currentAction_);
    });
  }
  for (auto [zone, direction] : {std::pair{leftZone_.get(), -1}, std::pair{rightZone_.get(), 1}}) {
    if (!zone) continue;
    callbacks_.emplace_back(zone, zone->RegisterCallback<engine::ui::PointerDownEvent>([this, zone, direction](auto& e) {
      OnZonePointerDown(&e, e.PointerId(), e.Button(), e.IsTouch(), zone, direction);
    }));
    callbacks_.emplace_back(zone, zone->RegisterCallback<engine::ui::PointerUpEvent>([this](auto& e) {
      if (OnZonePointerUp(e.PointerId(), false)) e.StopPropagation();
    }));
    callbacks_.emplace_back(zone, zone->RegisterCallback<engine::ui::PointerCancelEvent>([this](auto& e) {
      if (OnZonePointerUp(e.PointerId(), true)) e.StopPropagation();
    }));
  }
}

void StoriesView::Unregister() {
  for (auto& [element, id] : callbacks_) element->UnregisterCallback(id);
  callbacks_.clear();
  if (actionButton_ && actionToken_) actionButton_->Clicked().Remove(actionToken_);
  actionToken_ = {};
}

void StoriesView::SetSlides(const std::vector<std::optional<StorySlide>>& slides) {
  StopTimer();
  slides_.clear();
  currentIndex_ = 0;
  currentAction_.clear();
  canSkip_ = true;
  if (slideHost_) slideHost_->Clear();
  for (const auto& slide : slides) {
    if (!slide) continue;
    slides_.push_back({BuildSlideCard(*slide), slide->Action, slide->CanSkip, slide->ButtonText});
  }
  RebuildProgress(0, SlideCount());
}

std::shared_ptr<VisualElement> StoriesView::BuildSlideCard(const StorySlide& slide) const {
  auto card = CardElements::Element(Classes::Card);
  card->AddToClassList(slide.AlternateLayout ? Classes::CardAlternate : Classes::CardLayout);
  card->Add(CardElements::Picture(Classes::Picture, slide.Picture, slide.PlaceholderClass));
  for (auto decoration : Classes::Decorations) card->Add(CardElements::Element(decoration));
  auto texts = CardElements::Element(Classes::TextColumn);
  auto header = CardElements::Element(Classes::Header);
  header->Add(CardElements::Label(slide.Subtitle, Classes::Subtitle));
  header->Add(CardElements::Label(slide.Title, Classes::Title));
  texts->Add(std::move(header));
  texts->Add(CardElements::Label(slide.Body, Classes::Body));
  card->Add(std::move(texts));
  return card;
}

void StoriesView::ShowSlide(int index) {
  if (slides_.empty()) {
    ShowEmptyState();
    return;
  }
  currentIndex_ = std::clamp(index, 0, SlideCount() - 1);
  const auto& item = slides_[static_cast<std::size_t>(currentIndex_)];
  if (slideHost_) {
    slideHost_->Clear();
    slideHost_->Add(item.card);
  }
  currentAction_ = item.action;
  canSkip_ = item.canSkip;
  const bool hasAction = !currentAction_.empty();
  item.card->EnableInClassList(Classes::NoAction, !hasAction);
  if (actionBar_) actionBar_->EnableInClassList(Classes::HasAction, hasAction);
  ElementDisplay::Show(close_.get(), canSkip_);
  if (actionButton_) {
    actionButton_->SetText(item.buttonText);
    actionButton_->EnableInClassList(Classes::ActionVisible, hasAction);
  }
  RebuildProgress(currentIndex_, SlideCount());
  RestartTimer();
}

void StoriesView::MakeCurrentSkippable() {
  if (slides_.empty() || canSkip_) return;
  slides_[static_cast<std::size_t>(currentIndex_)].canSkip = true;
  ShowSlide(currentIndex_);
}

void StoriesView::ShowEmptyState() {
  StopTimer();
  if (slideHost_) slideHost_->Clear();
  RebuildProgress(0, 0);
  currentAction_.clear();
  canSkip_ = true;
  ElementDisplay::Show(close_.get(), false);
  if (actionBar_) actionBar_->RemoveFromClassList(Classes::HasAction);
  if (actionButton_) {
    actionButton_->SetText("");
    actionButton_->RemoveFromClassList(Classes::ActionVisible);
  }
}

void StoriesView::RebuildProgress(int current, int count) {
  fills_.clear();
  if (!progressBar_) return;
  progressBar_->Clear();
  for (int i = 0; i < count; ++i) {
    auto segment = CardElements::Element(Classes::Segment);
    auto fill = CardElements::Element(Classes::Fill);
    fill->EnableInClassList(Classes::Passed, i < current);
    segment->Add(fill);
    progressBar_->Add(std::move(segment));
    fills_.push_back(std::move(fill));
  }
  SetFills(0.0f);
}

void StoriesView::SetFills(float progress) {
  for (std::size_t i = 0; i < fills_.size(); ++i) {
    const int at = static_cast<int>(i);
    const float width = at < currentIndex_ ? 100.0f : at == currentIndex_ ? std::clamp(progress, 0.0f, 1.0f) * 100.0f : 0.0f;
    fills_[i]->Style().width = engine::ui::Length::Percent(width);
  }
}

void StoriesView::RestartTimer() {
  StopTimer();
  if (!progressBar_ || slides_.empty()) return;
  if (!canSkip_) {
    SetFills(0.0f);
    return;
  }
  timerStart_ = Now();
  StartTicking();
}

void StoriesView::StartTicking() {
  timerRunning_ = true;
  timer_ = progressBar_->Schedule().Execute([this] { Tick(); })->Every(TickMilliseconds);
  Tick();
}

void StoriesView::Tick() {
  if (!timerRunning_) return;
  const float progress = std::clamp((Now() - timerStart_) / SlideSeconds, 0.0f, 1.0f);
  SetFills(progress);
  if (progress >= 1.0f) {
    StopTimer();
    Next.Invoke();
  }
}

void StoriesView::StopTimer() {
  ReleaseCapture();
  timerRunning_ = false;
  timerPaused_ = false;
  elapsedAtPause_ = 0.0f;
  if (timer_) timer_->Pause();
  timer_.reset();
}

void StoriesView::Pause() {
  if (!timerRunning_ || timerPaused_) return;
  elapsedAtPause_ = std::clamp(Now() - timerStart_, 0.0f, SlideSeconds);
  SetFills(elapsedAtPause_ / SlideSeconds);
  timerRunning_ = false;
  timerPaused_ = true;
  if (timer_) timer_->Pause();
  timer_.reset();
}

void StoriesView::Resume() {
  if (!timerPaused_) return;
  timerPaused_ = false;
  if (!progressBar_ || slides_.empty()) return;
  timerStart_ = Now() - elapsedAtPause_;
  StartTicking();
}

void StoriesView::OnZonePointerDown(engine::ui::EventBase* event, int pointerId, int button, bool touch,
                                    VisualElement* zone, int direction) {
  if (!zone || trackedPointer_ >= 0 || !canSkip_) return;
  if (button != 0 && !touch) return;
  trackedPointer_ = pointerId;
  pressDirection_ = direction;
  captured_ = zone;
  pressTime_ = Now();
  zone->CapturePointer(pointerId);
  Pause();
  if (event) event->StopPropagation();
}

void StoriesView::ReleaseCapture() {
  if (captured_ && trackedPointer_ >= 0 && captured_->HasPointerCapture(trackedPointer_)) {
    captured_->ReleasePointer(trackedPointer_);
  }
  captured_ = nullptr;
  trackedPointer_ = -1;
  pressDirection_ = 0;
  pressTime_ = 0.0f;
}

bool StoriesView::OnZonePointerUp(int pointerId, bool cancelled) {
  if (pointerId != trackedPointer_) return false;
  const float held = std::max(0.0f, Now() - pressTime_);
  const int direction = pressDirection_;
  ReleaseCapture();
  if (!cancelled && held < TapSeconds) {
    StopTimer();
    if (direction < 0) {
      Previous.Invoke();
    } else {
      Next.Invoke();
    }
    return true;
  }
  Resume();
  return true;
}

}  // namespace velmora::sections
