#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/VisualElement.h"
#include "engine/scene/Camera.h"
#include "ui/screens/ScreenView.h"

namespace engine::ui {
class Button;
class Label;
class TextField;
class ScheduledItem;
}  // namespace engine::ui

namespace velmora {

// The quiz screen: the question counter, the timer, the language and answer
// mode buttons, four option buttons or a text field with up to three
// suggestions, the result of an answer, next and finish. It raises plain
// events and is filled through plain methods; it also tells how much of the
// screen its panel covers, so that the camera frames the asked structure in
// the free part.
class QuizScreenView : public ScreenView {
 public:
  struct Names {
    static constexpr std::string_view Panel = "quiz-panel";
    static constexpr std::string_view Finish = "quiz-finish";
    static constexpr std::string_view Timer = "quiz-timer";
    static constexpr std::string_view Question = "quiz-question";
    static constexpr std::string_view SettingsLanguage = "quiz-lang-settings";
    static constexpr std::string_view BaseLanguage = "quiz-lang-base";
    static constexpr std::string_view ChoiceMode = "quiz-mode-choice";
    static constexpr std::string_view TypedMode = "quiz-mode-typed";
    static constexpr std::string_view ChoicePanel = "quiz-choice-panel";
    static constexpr std::string_view TypedPanel = "quiz-typed-panel";
    static constexpr std::string_view OptionPrefix = "quiz-option-";
    static constexpr std::string_view AnswerField = "quiz-answer-field";
    static constexpr std::string_view Placeholder = "quiz-answer-placeholder";
    static constexpr std::string_view SuggestionsHeader = "quiz-suggestions-header";
    static constexpr std::string_view Suggestions = "quiz-suggestions";
    static constexpr std::string_view Next = "quiz-next";
    static constexpr std::string_view Info = "quiz-info";
    static constexpr std::string_view InfoPopup = "quiz-info-popup";
    static constexpr std::string_view Hint = "quiz-hint";
  };
  struct Classes {
    static constexpr std::string_view OptionText = "quiz-option-text";
    static constexpr std::string_view OptionMarker = "quiz-option-marker";
    static constexpr std::string_view Selected = "quiz-option--selected";
    static constexpr std::string_view Correct = "quiz-option--correct";
    static constexpr std::string_view Wrong = "quiz-option--wrong";
    static constexpr std::string_view MarkerSelected = "quiz-marker--selected";
    static constexpr std::string_view MarkerCorrect = "quiz-marker--correct";
    static constexpr std::string_view ActiveButton = "quiz-toggle--active";
    // The info or the finish button while its pop-up is open.
    static constexpr std::string_view ActiveAction = "quiz-action--active";
    static constexpr std::string_view Suggestion = "quiz-suggestion";
    static constexpr std::string_view ResultMode = "quiz-suggestions--result";
    static constexpr std::string_view ResultRow = "quiz-result-row";
    static constexpr std::string_view RowCorrect = "quiz-result-row--correct";
    static constexpr std::string_view RowWrong = "quiz-result-row--wrong";
    static constexpr std::string_view Run = "quiz-run";
    static constexpr std::string_view HighlightRun = "quiz-run--highlight";
  };
  // The marker texts that SetAnswerModeButtons understands.
  static constexpr std::string_view ChoiceMarker = "choice";
  static constexpr std::string_view TypedMarker = "typed";
  static constexpr int OptionCount = 4;
  static constexpr int MaxSuggestions = 3;
  // The camera's plain background while the quiz is shown.
  static constexpr engine::Color DarkBackground{17 / 255.0f, 17 / 255.0f, 17 / 255.0f, 1.0f};
  static constexpr engine::Color LightBackground{245 / 255.0f, 247 / 255.0f, 251 / 255.0f, 1.0f};
  // 1 once the user opened the info pop-up: the hint is not shown again.
  static constexpr std::string_view HintDismissedKey = "quiz.hint.dismissed";

  engine::Event<> BaseLanguageClicked;
  engine::Event<> SettingsLanguageClicked;
  engine::Event<> AnswerModeToggled;
  engine::Event<> FinishClicked;
  engine::Event<> NextClicked;
  engine::Event<> LayoutChanged;
  engine::Event<int> OptionChosen;
  engine::Event<std::string> TypedTextChanged;
  engine::Event<std::string> TypedAnswerSubmitted;

  void OnEnable() override;
  void OnDisable() override;
  void ShowScreenView() override;
  void HideScreenView() override;
  void LocalizeViewRoot() override;

  void StartTimer(int baseSeconds);
  int GetElapsedSeconds() const;
  void SetQuestionTotal(std::string total);
  void SetQuestionNumber(const std::string& number);
  void SetLanguageButtons(bool baseActive);
  void SetAnswerModeButtons(std::string_view modeMarker);
  void SetChoicePanelVisible(bool visible);
  void SetTypedPanelVisible(bool visible);
  void SetNextVisible(bool visible);
  void SetOptionsEnabled(bool enabled);
  void ShowOptions(const std::vector<std::string>& options);
  std::string GetOptionText(int index) const;
  void ShowOptionResult(int chosen, const std::string& correctAnswer);
  void ClearTypedAnswer();
  void SetTypedInputEnabled(bool enabled);
  void ShowSuggestions(const std::vector<std::string>& names);
  void ShowTypedResult(const std::string& answer, bool correct, const std::string& correctAnswer);
  // Screen pixels the panel covers on the left (landscape) or at the bottom
  // (portrait); 0 on the other side.
  float GetLeftPanelInset() const;
  float GetBottomPanelHeight() const;
  // Shows or hides the info pop-up under the info button.
  void ToggleInfoPopup();
  bool InfoPopupShown() const;

  // "m:ss" of a number of seconds.
  static std::string FormatTime(int seconds);
  // The name cut into plain and highlighted runs around every occurrence of
  // the query (ignoring case, left to right, without overlap).
  struct Run {
    std::string text;
    bool highlighted = false;
  };
  static std::vector<Run> SplitRuns(const std::string& name, const std::string& query);

 private:
  using ElementPtr = std::shared_ptr<engine::ui::VisualElement>;
  void Bind();
  void Unbind();
  void BindClick(const std::shared_ptr<engine::ui::Button>& button, std::function<void()> handler);
  void ShowTime(int seconds);
  void RaiseLayoutChanged();
  void SetSuggestionsVisible(bool visible, bool header);
  static void Display(engine::ui::VisualElement* element, bool visible);
  void HideInfoPopup();
  // While the screen is shown the main camera clears to the theme's plain
  // background; hiding puts the camera's own background back.
  void ApplyCameraBackground();
  void RestoreCameraBackground();
  void PositionPopup();

  ElementPtr root_;
  ElementPtr panel_;
  std::shared_ptr<engine::ui::Label> timer_;
  std::shared_ptr<engine::ui::Label> question_;
  std::shared_ptr<engine::ui::Button> finish_;
  std::shared_ptr<engine::ui::Button> settingsLanguage_;
  std::shared_ptr<engine::ui::Button> baseLanguage_;
  std::shared_ptr<engine::ui::Button> choiceMode_;
  std::shared_ptr<engine::ui::Button> typedMode_;
  ElementPtr choicePanel_;
  ElementPtr typedPanel_;
  std::array<std::shared_ptr<engine::ui::Button>, OptionCount> options_{};
  std::shared_ptr<engine::ui::TextField> field_;
  ElementPtr placeholder_;
  ElementPtr suggestionsHeader_;
  ElementPtr suggestions_;
  std::shared_ptr<engine::ui::Button> next_;
  std::shared_ptr<engine::ui::Button> info_;
  ElementPtr infoPopup_;
  ElementPtr hint_;
  struct Binding {
    std::shared_ptr<engine::ui::Button> button;
    engine::EventToken token;
  };
  std::vector<Binding> bindings_;
  std::uint64_t fieldCallback_ = 0;
  // The quiz panel's geometry-changed callback (its first layout included).
  std::uint64_t geometryCallback_ = 0;
  std::string totalText_;
  int baseSeconds_ = 0;
  double timerStart_ = 0;
  bool timerRunning_ = false;
  std::shared_ptr<engine::ui::ScheduledItem> ticker_;
  engine::EventToken themeToken_{};
  std::weak_ptr<engine::Camera> savedCamera_;
  engine::CameraClearFlags savedClearFlags_ = engine::CameraClearFlags::Skybox;
  engine::Color savedBackground_;
  bool backgroundSaved_ = false;
};

}  // namespace velmora
