/*
 * Declares an overlay that a presenter drives through the public methods and listens to through
 * two events, while the element names, step texts and fallbacks it works with are compile-time
 * constants. The view keeps only what it displays, an index and a finished flag; measuring
 * gestures and deciding when a step ends happen outside it.
 */
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "ui/screens/ScreenView.h"

namespace engine::ui {
// Forward declarations are enough for the shared_ptr members, so including this header does not
// pull in the element headers.
class Button;
class Label;
class VisualElement;
}  // namespace engine::ui

namespace velmora {

// One step's texts: the title key and the body keys for handheld and
// desktop platforms.
struct TutorialStepText {
  std::string_view TitleKey;
  std::string_view HandheldBodyKey;
  std::string_view DesktopBodyKey;
};

// The gesture tutorial's overlay over the live 3D scene: the step counter,
// the step's title and instruction, a progress bar with its percent, a skip
// button, and after the last step the closing texts with a finish button.
class TutorialView : public ScreenView {
 public:
  // What LookUpElements searches the document for. These must match the document's names exactly;
  // an element that is not found leaves its pointer null and its part of the display is skipped.
  struct Names {
    static constexpr std::string_view Counter = "tutorial-counter";
    static constexpr std::string_view ProgressText = "tutorial-progress-text";
    static constexpr std::string_view Title = "tutorial-title";
    static constexpr std::string_view Body = "tutorial-body";
    // A class, not a name, unlike the other entries here.
    static constexpr std::string_view ProgressGroupClass = "tutorial-progress";
    static constexpr std::string_view ProgressTrack = "tutorial-progress-track";
    static constexpr std::string_view ProgressFill = "tutorial-progress-fill";
    static constexpr std::string_view Skip = "tutorial-skip";
    static constexpr std::string_view Finish = "tutorial-finish";
  };
  // On the root element from FillFinishedTexts until ResetFinished, so styles can tell the closing
  // state apart.
  static constexpr std::string_view FinishedClass = "tutorial--finished";
  // The order must follow the values of GestureStep::Kind, because GestureStep::Enter passes its
  // kind as the index: Pan = 1 picks the second entry. The array's size is also the total in the
  // counter, as in "2 / 3".
  static constexpr std::array<TutorialStepText, 3> Steps = {{
      {"tutorial.rotate.title", "tutorial.rotate.body_touch", "tutorial.rotate.body"},
      {"tutorial.pan.title", "tutorial.pan.body_touch", "tutorial.pan.body"},
      {"tutorial.zoom.title", "tutorial.zoom.body_touch", "tutorial.zoom.body"},
  }};
  // Each fallback stands in for its key when there is no localization. ClosingTitleKey has none,
  // so the key itself is shown then.
  struct Texts {
    static constexpr std::string_view CounterKey = "tutorial.counter";
    static constexpr std::string_view CounterFallback = "{0} / {1}";
    static constexpr std::string_view SkipKey = "tutorial.skip";
    static constexpr std::string_view SkipFallback = "Skip";
    static constexpr std::string_view FinishKey = "tutorial.finish";
    static constexpr std::string_view FinishFallback = "Start exploring";
    static constexpr std::string_view ClosingTitleKey = "tutorial.done.title";
    static constexpr std::string_view ClosingBodyKey = "tutorial.done.body";
    static constexpr std::string_view ClosingBodyFallback = "You know the three gestures.";
    static constexpr std::string_view PercentFormat = "{0}%";
    static constexpr std::string_view InitialProgress = "0%";
  };

  // Raised from the buttons' own click events, so subscribers stay registered here when the view
  // is disabled and looks its buttons up again.
  engine::Event<> FinishClicked;
  engine::Event<> SkipClicked;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void SetTutorialStep(int index);
  void RefreshStep();
  void ShowTutorialPanel();
  void SetProgress(float fraction);
  void ShowFinished();
  void FillFinishedTexts();
  void ResetFinished();

  int StepIndex() const { return index_; }
  bool IsFinished() const { return finished_; }
  // Fills "{0}" and "{1}" of a format.
  static std::string Fill(std::string_view format, std::string_view first, std::string_view second = {});

 private:
  void LookUpElements();
  void OnLanguageChanged();
  void SetSkipText();
  std::string Localize(std::string_view key) const;
  std::string LocalizeOr(std::string_view key, std::string_view fallback) const;

  // Filled by LookUpElements in Awake and again in each OnEnable; any of them may be null.
  std::shared_ptr<engine::ui::VisualElement> root_;
  std::shared_ptr<engine::ui::Label> counter_;
  std::shared_ptr<engine::ui::Label> progressText_;
  std::shared_ptr<engine::ui::Label> title_;
  std::shared_ptr<engine::ui::Label> body_;
  std::shared_ptr<engine::ui::VisualElement> progressGroup_;
  std::shared_ptr<engine::ui::VisualElement> progressTrack_;
  std::shared_ptr<engine::ui::VisualElement> progressFill_;
  std::shared_ptr<engine::ui::Button> skip_;
  std::shared_ptr<engine::ui::Button> finish_;
  int index_ = 0;
  // Set by ShowFinished, cleared by ResetFinished, which also runs on disable and with each
  // SetTutorialStep.
  bool finished_ = false;
  // Empty while the view is disabled; OnDisable removes a handler only if its token is set.
  engine::EventToken skipToken_{};
  engine::EventToken finishToken_{};
  engine::EventToken languageToken_{};
};

}  // namespace velmora
