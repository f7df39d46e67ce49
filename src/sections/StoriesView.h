#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/VisualElement.h"
#include "sections/StorySlide.h"
#include "ui/screens/ScreenView.h"

namespace engine::ui {
class Button;
class ScheduledItem;
}  // namespace engine::ui

namespace velmora::sections {

// The stories screen: one full-screen slide at a time, a segmented progress
// bar whose current segment fills over 5 s of unscaled time, a close element,
// an action button and two tap zones. A tap (under 0.25 s) on the left zone
// asks for the previous slide, on the right one for the next; holding a zone
// pauses the progress; a full segment asks for the next slide. A slide that
// cannot be skipped hides the close element, ignores the zones and does not
// move on by itself. The view raises Next, Previous, Close and Action(key);
// the presenter answers with ShowSlide.
class StoriesView : public ScreenView {
 public:
  struct Names {
    static constexpr std::string_view ProgressBar = "stories-progress";
    static constexpr std::string_view SlideHost = "stories-slide-host";
    static constexpr std::string_view ActionBarClass = "stories-action-bar";
    static constexpr std::string_view Close = "stories-close";
    static constexpr std::string_view ActionButton = "stories-action";
    static constexpr std::string_view LeftZone = "stories-zone-left";
    static constexpr std::string_view RightZone = "stories-zone-right";
  };
  struct Classes {
    static constexpr std::string_view Card = "story-card";
    static constexpr std::string_view CardLayout = "story-card--standard";
    static constexpr std::string_view CardAlternate = "story-card--wide";
    static constexpr std::string_view NoAction = "story-card--no-action";
    static constexpr std::string_view Picture = "story-card__picture";
    static constexpr std::array<std::string_view, 3> Decorations = {"story-card__glow", "story-card__shade",
                                                                     "story-card__edge"};
    static constexpr std::string_view TextColumn = "story-card__texts";
    static constexpr std::string_view Header = "story-card__header";
    static constexpr std::string_view Subtitle = "story-card__subtitle";
    static constexpr std::string_view Title = "story-card__title";
    static constexpr std::string_view Body = "story-card__body";
    static constexpr std::string_view HasAction = "stories-action-bar--has-action";
    static constexpr std::string_view ActionVisible = "stories-action--visible";
    static constexpr std::string_view Segment = "stories-progress__segment";
    static constexpr std::string_view Fill = "stories-progress__fill";
    static constexpr std::string_view Passed = "stories-progress__fill--passed";
  };
  static constexpr float SlideSeconds = 5.0f;
  static constexpr float TapSeconds = 0.25f;
  static constexpr long TickMilliseconds = 40;

  engine::Event<> Next;
  engine::Event<> Previous;
  engine::Event<> Close;
  engine::Event<std::string> Action;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Replaces the slides (missing ones are skipped) without showing one.
  void SetSlides(const std::vector<std::optional<StorySlide>>& slides);
  // Shows the slide, the index clamped to the slides; the empty state without slides.
  void ShowSlide(int index);
  // Lets the current slide be closed, tapped and advanced (after its link opened).
  void MakeCurrentSkippable();
  int SlideCount() const { return static_cast<int>(slides_.size()); }
  int CurrentIndex() const { return currentIndex_; }
  bool CanSkip() const { return canSkip_; }
  bool TimerRunning() const { return timerRunning_; }
  bool TimerPaused() const { return timerPaused_; }

  // The zones' pointer handlers (direction -1 left, +1 right). A press is
  // taken by the primary mouse button or a touch; true when the up event was
  // the tracked pointer's.
  void OnZonePointerDown(engine::ui::EventBase* event, int pointerId, int button, bool touch,
                         engine::ui::VisualElement* zone, int direction);
  bool OnZonePointerUp(int pointerId, bool cancelled);

 private:
  struct SlideItem {
    std::shared_ptr<engine::ui::VisualElement> card;
    std::string action;
    bool canSkip = true;
    std::string buttonText;
  };

  void LookUpElements();
  void Register();
  void Unregister();
  std::shared_ptr<engine::ui::VisualElement> BuildSlideCard(const StorySlide& slide) const;
  void ShowEmptyState();
  void RebuildProgress(int current, int count);
  void SetFills(float progress);
  void RestartTimer();
  void StartTicking();
  void Tick();
  void StopTimer();
  void Pause();
  void Resume();
  void ReleaseCapture();
  static float Now();

  std::vector<SlideItem> slides_;
  std::vector<std::shared_ptr<engine::ui::VisualElement>> fills_;
  int currentIndex_ = 0;
  std::string currentAction_;
  bool canSkip_ = true;
  std::shared_ptr<engine::ui::ScheduledItem> timer_;
  float timerStart_ = 0.0f;
  float elapsedAtPause_ = 0.0f;
  bool timerRunning_ = false;
  bool timerPaused_ = false;
  engine::ui::VisualElement* captured_ = nullptr;
  int trackedPointer_ = -1;
  int pressDirection_ = 0;
  float pressTime_ = 0.0f;

  std::shared_ptr<engine::ui::VisualElement> progressBar_;
  std::shared_ptr<engine::ui::VisualElement> slideHost_;
  std::shared_ptr<engine::ui::VisualElement> actionBar_;
  std::shared_ptr<engine::ui::VisualElement> close_;
  std::shared_ptr<engine::ui::Button> actionButton_;
  std::shared_ptr<engine::ui::VisualElement> leftZone_;
  std::shared_ptr<engine::ui::VisualElement> rightZone_;
  std::vector<std::pair<engine::ui::VisualElement*, engine::ui::CallbackId>> callbacks_;
  engine::EventToken actionToken_{};
};

}  // namespace velmora::sections
