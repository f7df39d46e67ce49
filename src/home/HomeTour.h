#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/VisualElement.h"
#include "home/HomeTexts.h"

namespace velmora {

class HomeFilterChips;

// The home screen's first-start tour: until it was finished once, a
// dimming overlay with a hole around the element each of three steps is
// about (the region chips, the module chips, the start button), a card with
// a step counter, title, text and finish and next buttons, and a pulse on
// the start button in the last step. Next is enabled once the step's action
// was done; finishing writes the tour-done flag.
class HomeTour {
 public:
  struct Names {
    static constexpr std::string_view Overlay = "home-tour";
    static constexpr std::string_view Card = "home-tour-card";
    static constexpr std::string_view Counter = "home-tour-counter";
    static constexpr std::string_view Title = "home-tour-title";
    static constexpr std::string_view Text = "home-tour-text";
    static constexpr std::string_view Finish = "home-tour-finish";
    static constexpr std::string_view Next = "home-tour-next";
    static constexpr std::string_view Frame = "home-tour-frame";
    static constexpr std::string_view Hand = "home-tour-hand";
    static constexpr std::array<std::string_view, 4> Panels = {"home-tour-top", "home-tour-left", "home-tour-right",
                                                               "home-tour-bottom"};
  };
  struct Classes {
    static constexpr std::string_view Tour = "home-tour--active";
    static constexpr std::string_view RetiredStep = "home-tour--legacy";
    static constexpr std::string_view Step2Overlay = "home-tour--modules";
    static constexpr std::string_view Step2Card = "home-tour-card--modules";
    static constexpr std::string_view Step3Overlay = "home-tour--start";
    static constexpr std::string_view Highlight = "home-tour-target";
    static constexpr std::string_view Pulse = "home-tour-target--pulse";
    static constexpr std::string_view HandPressed = "home-tour-hand--pressed";
    static constexpr std::string_view HandStart = "home-tour-hand--start";
    static constexpr std::string_view HandMirrored = "home-tour-hand--mirrored";
  };
  struct Step {
    int type;
    std::string_view titleKey, textKey, titleFallback, textFallback;
    float margin;
  };
  static constexpr std::array<Step, 3> Steps = {{
      {0, "home.tour.regions.title", "home.tour.regions.text", "Choose a body region",
       "Pick one or more regions of the body to study.", 10},
      {1, "home.tour.modules.title", "home.tour.modules.text", "Choose the systems",
       "Switch on the systems you want to see: bones, muscles, organs and more.", 8},
      {2, "home.tour.start.title", "home.tour.start.text", "Open the model",
       "Press the button to open your selection in the 3D viewer.", 6},
  }};
  static constexpr int kPulseMs = 650;
  static constexpr int kSpotlightRetryMs = 90;

  HomeTour(HomeTexts texts, HomeFilterChips& chips);

  void Attach(engine::ui::VisualElement* root, std::shared_ptr<engine::ui::Button> start);
  void StartTourIfNeeded();
  void ShowTourStep();
  void FinishTour();
  // Leaves the screen mid-tour: everything stops, the flag stays unwritten.
  void Stop();
  // Stops and hides the tour until it is started again.
  void Hide();
  void OnNextClicked();
  void OnFinishClicked();
  void OnCategoryPicked();
  void OnModuleSwitched();
  bool CanAdvanceTour() const;
  void UpdateTourNextButton();

  bool Active() const { return active_; }
  int CurrentStep() const { return step_; }
  engine::ui::Button* FinishButton() const { return finish_.get(); }
  engine::ui::Button* NextButton() const { return next_.get(); }
  static bool IsDone();
  engine::ui::VisualElement* Hand() const { return hand_.get(); }

  // Where the demonstrating hand moves from and to, in overlay pixels, and
  // whether it is mirrored (the target lies left of the overlay's centre).
  struct HandPath {
    float startX, startY, endX, endY;
    bool mirrored;
  };
  static HandPath ComputeHandPath(const engine::Rect& overlay, const engine::Rect& target);

 private:
  engine::ui::VisualElement* Target() const;
  void UpdateSpotlight();
  void PlaceTourCard(const engine::Rect& overlay, const engine::Rect& target);
  // The other steps' card sits where the style sheet puts it, unless it
  // would cover the spotlight (a low window): then below it, or above it.
  void KeepCardClearOfSpotlight(const engine::Rect& overlay, float holeTop, float holeBottom);
  // Scrolls the scroll views that hold the step's target to bring it in view.
  void ScrollTargetIntoView();
  void ScheduleSpotlightUpdate();
  void HideSpotlight();
  void ClearTourHighlights();
  void PulseTick(int token);
  void StopPulse();
  engine::ui::VisualElement* HandTarget() const;
  void HandCycle(int token);
  void StopHand();
  void PlaceHand(float x, float y, float opacity);
  void AfterHand(int token, long delayMs, std::function<void()> step);
  static void SetRect(engine::ui::VisualElement* element, float x, float y, float width, float height);

  HomeTexts texts_;
  HomeFilterChips& chips_;
  std::shared_ptr<engine::ui::VisualElement> overlay_, card_, frame_, hand_;
  std::array<std::shared_ptr<engine::ui::VisualElement>, 4> panels_{};
  std::shared_ptr<engine::ui::Label> counter_, title_, text_;
  std::shared_ptr<engine::ui::Button> finish_, next_, start_;
  bool active_ = false;
  int step_ = 0;
  bool categoryPicked_ = false;
  bool moduleSwitched_ = false;
  int spotlightRetries_ = 0;
  int pulseToken_ = 0;
  bool pulsePhase_ = false;
  int handToken_ = 0;
  bool handPressed_ = false;
};

}  // namespace velmora
