/*
 * Binds the quiz screen's elements by name, turns clicks and typing into events for its owner, and
 * draws the questions, options, suggestions, results and time it is given. Bind finds the elements
 * and attaches the handlers, and Unbind detaches them before the elements are looked up again. The
 * view judges no answer: it reports the chosen index or submitted name and waits to be told how to
 * mark it. Changes of what the panel covers raise LayoutChanged, after which the two inset getters
 * give the covered part of the screen. While shown, the view also owns the main camera's
 * background and puts the old one back on leaving.
 */
#include "quiz/QuizScreenView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/Screen.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/ElementScheduler.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScheduledItem.h"
#include "engine/ui/TextField.h"
#include "engine/ui/UiEvents.h"
#include "quiz/QuizTextTable.h"
#include "viewer/CameraBackgroundOwner.h"
#include "ui/layout/ScreenShape.h"
#include "ui/theme/ThemeController.h"

namespace velmora {

using engine::ui::Button;
using engine::ui::Label;
using engine::ui::VisualElement;

namespace {

// Analytics names of the view's buttons.
constexpr std::string_view kModeAction = "quiz_answer_mode";
constexpr std::string_view kFinishAction = "quiz_finish";
constexpr std::string_view kNextAction = "quiz_next";
constexpr std::string_view kInfoAction = "quiz_info";
// The option's 0-based index is appended, so the first button reports quiz_option_0.
constexpr std::string_view kOptionAction = "quiz_option_";
constexpr QuizTextTable::StaticText kStaticTexts[] = {
    {"quiz-heading", "quiz.heading", "Name the structure"},
    {"quiz-finish", "quiz.finish", "Finish"},
    {"quiz-next", "quiz.next", "Next"},
    {"quiz-lang-base", "quiz.language.base", "Model names"},
    {"quiz-lang-settings", "quiz.language.settings", "My language"},
    {"quiz-mode-choice", "quiz.mode.choice", "Choose"},
    {"quiz-mode-typed", "quiz.mode.typed", "Type"},
    {"quiz-answer-placeholder", "quiz.typed.placeholder", "Type a name"},
    {"quiz-suggestions-header", "quiz.typed.suggestions", "Suggestions"},
    {"quiz-info", "quiz.info.button", "?"},
    {"quiz-info-text", "quiz.info.text",
     "Name the structure the model shows. A right answer gives 20 points, a wrong one takes 10 away."},
    {"quiz-hint", "quiz.hint", "How scoring works: press ?"},
};
// The pop-up's distance below the info button, and its least distance from
// the right edge of the screen.
constexpr float kPopupGap = 12.0f;
constexpr float kPopupEdge = 16.0f;
// Largest share of the screen height that GetBottomPanelHeight reports, and of the width that
// GetLeftPanelInset reports, so that some of the 3D view is left however large the panel grows.
constexpr float kBottomCap = 0.72f;
constexpr float kRightCap = 0.48f;
// Added after the conversion to screen coordinates, so it does not scale with the panel.
constexpr float kRightMargin = 44.0f;
// The label shows whole seconds, so a shorter tick keeps each change of second from showing
// noticeably late.
constexpr long kTickMs = 250;
// Keeps a leading or trailing space of a run visible.
constexpr std::string_view kNoBreakSpace = "\u00A0";

// Only the outermost space on each side is replaced. A text of a single space becomes one no-break
// space, since the second test then sees the last byte of that character and not a space.
std::string KeepEdgeSpaces(std::string text) {
  if (!text.empty() && text.front() == ' ') text = std::string(kNoBreakSpace) + text.substr(1);
  if (!text.empty() && text.back() == ' ') text = text.substr(0, text.size() - 1) + std::string(kNoBreakSpace);
  return text;
}

}  // namespace

// None takes the element out of the layout, so its neighbours move up. A null element is ignored,
// which lets callers pass elements the document does not have.
void QuizScreenView::Display(VisualElement* element, bool visible) {
  if (!element) return;
  element->Style().display = visible ? engine::ui::DisplayStyle::Flex : engine::ui::DisplayStyle::None;
}

// Binding comes first so that listeners reading the insets on LayoutChanged find the panel.
void QuizScreenView::OnEnable() {
  ScreenView::OnEnable();
  Bind();
  RaiseLayoutChanged();
}

// The camera is restored here as well as in HideScreenView, as the view can be disabled while
// still shown. Whichever comes second finds backgroundSaved_ false and does nothing.
void QuizScreenView::OnDisable() {
  Display(hint_.get(), false);
  RestoreCameraBackground();
  timerRunning_ = false;
  if (ticker_) ticker_->Pause();
  Unbind();
  ScreenView::OnDisable();
}

void QuizScreenView::ShowScreenView() {
  ScreenView::ShowScreenView();
  // The document may have built a new tree since the last Bind; the old elements would then no
  // longer be the ones on screen.
  if (!root_ || root_ != DocumentRoot()) Bind();
  HideInfoPopup();
  ApplyCameraBackground();
}

void QuizScreenView::ApplyCameraBackground() {
  auto camera = engine::Camera::Main();
  if (!engine::IsAlive(camera)) return;
  // The camera's look is saved only on the first call or for another camera. A repeat, as after a
  // theme change, would otherwise save the quiz's own colour as the one to restore.
  if (!backgroundSaved_ || savedCamera_.lock() != camera) {
    savedCamera_ = camera;
    savedClearFlags_ = camera->GetClearFlags();
    savedBackground_ = camera->GetBackgroundColor();
    backgroundSaved_ = true;
  }
  camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
  const bool dark = ThemeController::NormalizeTheme(Theme() ? Theme()->CurrentTheme() : 0) == 2;
  camera->SetBackgroundColor(dark ? DarkBackground : LightBackground);
  CameraBackgroundOwner::Claim(this);
}

// Runs at most once per save. When Release reports that this view no longer holds the background,
// the camera is left alone, so that a later claimant's colours are not overwritten.
void QuizScreenView::RestoreCameraBackground() {
  if (!backgroundSaved_) return;
  backgroundSaved_ = false;
  auto camera = savedCamera_.lock();
  if (!engine::IsAlive(camera) || !CameraBackgroundOwner::Release(this)) return;
  camera->SetClearFlags(savedClearFlags_);
  camera->SetBackgroundColor(savedBackground_);
}

void QuizScreenView::HideScreenView() {
  // Must be read before timerRunning_ is cleared, because GetElapsedSeconds returns just
  // baseSeconds_ once the timer stands still. With a base of 30 and 12.7 seconds run, 42 is kept.
  baseSeconds_ = GetElapsedSeconds();
  timerRunning_ = false;
  if (ticker_) ticker_->Pause();
  RestoreCameraBackground();
  ScreenView::HideScreenView();
}

// Can be called repeatedly: Unbind runs first, while field_ and panel_ still point to the elements
// that hold the old callbacks, so no handler is attached twice. An element that is not found stays
// null, and the code using it skips it.
void QuizScreenView::Bind() {
  Unbind();
  root_ = DocumentRoot();
  if (!root_) return;
  root_->SetPickingMode(engine::ui::PickingMode::Ignore);
  panel_ = root_->Q(Names::Panel);
  timer_ = root_->Q<Label>(Names::Timer);
  question_ = root_->Q<Label>(Names::Question);
  finish_ = root_->Q<Button>(Names::Finish);
  settingsLanguage_ = root_->Q<Button>(Names::SettingsLanguage);
  baseLanguage_ = root_->Q<Button>(Names::BaseLanguage);
  choiceMode_ = root_->Q<Button>(Names::ChoiceMode);
  typedMode_ = root_->Q<Button>(Names::TypedMode);
  choicePanel_ = root_->Q(Names::ChoicePanel);
  typedPanel_ = root_->Q(Names::TypedPanel);
  for (int i = 0; i < OptionCount; ++i) options_[i] = root_->Q<Button>(std::string(Names::OptionPrefix) + std::to_string(i));
  field_ = root_->Q<engine::ui::TextField>(Names::AnswerField);
  placeholder_ = root_->Q(Names::Placeholder);
  suggestionsHeader_ = root_->Q(Names::SuggestionsHeader);
  suggestions_ = root_->Q(Names::Suggestions);
  next_ = root_->Q<Button>(Names::Next);
  info_ = root_->Q<Button>(Names::Info);
  infoPopup_ = root_->Q(Names::InfoPopup);
  hint_ = root_->Q(Names::Hint);
  HideInfoPopup();
  // A missing key reads as 0, so the hint shows until the info button has been pressed once.
  Display(hint_.get(), engine::PlayerPrefs::GetInt(HintDismissedKey, 0) != 1);
  // ToggleInfoPopup hides the hint through visibility, which Display does not touch, so it has to
  // be reset here separately.
  if (hint_) hint_->Style().visibility = engine::ui::Visibility::Visible;

  auto report = [this](std::string_view action) {
    if (Analytics()) Analytics()->ReportUiAction(action);
  };
  BindClick(baseLanguage_, [this] { BaseLanguageClicked.Invoke(); });
  BindClick(settingsLanguage_, [this] { SettingsLanguageClicked.Invoke(); });
  // Both mode buttons raise the same event, which does not tell which of them was pressed.
  BindClick(choiceMode_, [this, report] { report(kModeAction); AnswerModeToggled.Invoke(); });
  BindClick(typedMode_, [this, report] { report(kModeAction); AnswerModeToggled.Invoke(); });
  BindClick(finish_, [this, report] { report(kFinishAction); FinishClicked.Invoke(); });
  BindClick(next_, [this, report] { report(kNextAction); NextClicked.Invoke(); });
  BindClick(info_, [this, report] { report(kInfoAction); ToggleInfoPopup(); });
  for (int i = 0; i < OptionCount; ++i) {
    // The selection is moved before the event is raised. A listener may call ShowOptionResult
    // straight away, and marking afterwards would put the selected look back on top of the result.
    BindClick(options_[i], [this, i, report] {
      for (int j = 0; j < OptionCount; ++j) {
        if (!options_[j]) continue;
        options_[j]->EnableInClassList(Classes::Selected, j == i);
        if (auto marker = options_[j]->Q(std::string_view{}, Classes::OptionMarker)) {
          marker->EnableInClassList(Classes::MarkerSelected, j == i);
        }
      }
      report(std::string(kOptionAction) + std::to_string(i));
      OptionChosen.Invoke(i);
    });
  }
  if (panel_) {
    // The panel's first layout, and any later change of its size, moves what
    // it covers of the 3D view: the camera follows at once.
    geometryCallback_ =
        panel_->RegisterCallback<engine::ui::GeometryChangedEvent>([this](engine::ui::GeometryChangedEvent&) {
          LayoutChanged.Invoke();
        }).id;
  }
  if (field_) {
    // The placeholder stands in for an empty field only. ClearTypedAnswer sets the field without
    // notifying, so it has to show the placeholder itself.
    fieldCallback_ = field_->RegisterValueChangedCallback([this](engine::ui::ChangeEvent<std::string>& event) {
      Display(placeholder_.get(), event.NewValue().empty());
      TypedTextChanged.Invoke(event.NewValue());
    }).id;
  }
  if (Theme()) {
    themeToken_ = Theme()->AddThemeChanged([this](int) {
      // Without the test, a theme change while the quiz is hidden would claim the camera from
      // whatever is shown then.
      if (backgroundSaved_) ApplyCameraBackground();
    });
  }
  if (timerRunning_) ShowTime(GetElapsedSeconds());
}

// Reads the inline style that Display writes, so the answer is right at once, without waiting for
// a layout.
bool QuizScreenView::InfoPopupShown() const {
  return infoPopup_ && infoPopup_->Style().display != engine::ui::DisplayStyle::None;
}

void QuizScreenView::HideInfoPopup() {
  Display(infoPopup_.get(), false);
  if (info_) info_->RemoveFromClassList(Classes::ActiveAction);
  if (finish_) finish_->RemoveFromClassList(Classes::ActiveAction);
}

void QuizScreenView::ToggleInfoPopup() {
  // Once the user has found the explanation the hint is not needed again. It
  // keeps its place until the screen is shown next, so that nothing moves
  // under the pointer while the question is shown.
  if (hint_) hint_->Style().visibility = engine::ui::Visibility::Hidden;
  // Stored before the pop-up is looked for, so the next Bind leaves the hint out even if the
  // document has no pop-up.
  engine::PlayerPrefs::SetInt(HintDismissedKey, 1);
  engine::PlayerPrefs::Save();
  if (!infoPopup_) return;
  if (InfoPopupShown()) {
    HideInfoPopup();
    return;
  }
  Display(infoPopup_.get(), true);
  infoPopup_->BringToFront();
  if (info_) info_->AddToClassList(Classes::ActiveAction);
  PositionPopup();
  // The button's place is final after the next layout.
  std::weak_ptr<VisualElement> weak = infoPopup_;
  // Nothing is done if the pop-up is gone by then or if a new Bind has found a different one.
  infoPopup_->Schedule().Execute([this, weak] {
    if (weak.lock() && weak.lock() == infoPopup_) PositionPopup();
  });
}

void QuizScreenView::PositionPopup() {
  if (!infoPopup_ || !info_ || !root_) return;
  auto button = info_->WorldBound();
  auto root = root_->WorldBound();
  // Bounds are not finite before an element has been laid out, and such values must not reach the
  // style.
  if (!std::isfinite(button.y) || !std::isfinite(root.x)) return;
  auto& style = infoPopup_->Style();
  style.position = engine::ui::Position::Absolute;
  // Both offsets are relative to the root. With the root at y 0 and the button ending at 100, the
  // pop-up starts at 112.
  style.top = engine::ui::Length::Pixels(std::max(0.0f, button.YMax() - root.y + kPopupGap));
  style.bottom = engine::ui::Length::Auto();
  // Lines the pop-up's right edge up with the button's, but no closer than kPopupEdge: a button
  // ending 10 from the root's edge gives 16, one ending 30 away gives 30.
  style.right = engine::ui::Length::Pixels(std::max(kPopupEdge, root.XMax() - button.XMax()));
  style.left = engine::ui::Length::Auto();
}

// Clicks are removed from the very buttons they were added to, as bindings_ keeps each button with
// its token. Tokens and ids are reset, so a second call does nothing.
void QuizScreenView::Unbind() {
  if (Theme() && themeToken_) Theme()->RemoveThemeChanged(themeToken_);
  themeToken_ = {};
  for (auto& binding : bindings_) binding.button->Clicked().Remove(binding.token);
  bindings_.clear();
  if (field_ && fieldCallback_) field_->UnregisterValueChangedCallback(engine::ui::CallbackId{fieldCallback_});
  fieldCallback_ = 0;
  if (panel_ && geometryCallback_) panel_->UnregisterCallback(engine::ui::CallbackId{geometryCallback_});
  geometryCallback_ = 0;
}

void QuizScreenView::BindClick(const std::shared_ptr<Button>& button, std::function<void()> handler) {
  if (!button) return;
  bindings_.push_back({button, button->Clicked().Add(std::move(handler))});
}

void QuizScreenView::LocalizeViewRoot() {
  ScreenView::LocalizeViewRoot();
  if (root_) QuizTextTable::Apply(*root_, Localization(), kStaticTexts);
}

// Minutes are not split into hours: 125 gives 2:05 and 3725 gives 62:05. Negative input counts as
// 0:00.
std::string QuizScreenView::FormatTime(int seconds) {
  seconds = std::max(0, seconds);
  int rest = seconds % 60;
  return std::to_string(seconds / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

void QuizScreenView::ShowTime(int seconds) {
  if (timer_) timer_->SetText(FormatTime(seconds));
}

// Starts counting from baseSeconds on the unscaled clock, so a change of the engine's time scale
// does not affect it. Without a root the time still runs, only nothing is drawn.
void QuizScreenView::StartTimer(int baseSeconds) {
  if (!root_) Bind();
  baseSeconds_ = std::max(0, baseSeconds);
  timerStart_ = engine::Time::UnscaledSinceStart();
  timerRunning_ = true;
  ShowTime(baseSeconds_);
  if (!root_) return;
  // A ticker belongs to the element it was scheduled on. It is made anew for a new root, and
  // otherwise resumed, since hiding or disabling the view paused it.
  if (!ticker_ || ticker_->Element() != root_.get()) {
    ticker_ = root_->Schedule().Execute([this] { if (timerRunning_) ShowTime(GetElapsedSeconds()); })->Every(kTickMs);
  } else {
    ticker_->Resume();
  }
}

// While the timer stands still this is the last kept value. While it runs, whole seconds are added
// to the base: 90 with 12.7 seconds run gives 102.
int QuizScreenView::GetElapsedSeconds() const {
  if (!timerRunning_) return baseSeconds_;
  double running = engine::Time::UnscaledSinceStart() - timerStart_;
  // A resumed quiz starts from its stored seconds: the sum stops at INT_MAX.
  return static_cast<int>(std::min(static_cast<double>(baseSeconds_) + std::floor(std::max(0.0, running)),
                                   static_cast<double>(std::numeric_limits<int>::max())));
}

// Only stored: it appears with the next SetQuestionNumber, so it has to be set first. Total 10 and
// number 3 give 3/10.
void QuizScreenView::SetQuestionTotal(std::string total) { totalText_ = std::move(total); }

void QuizScreenView::SetQuestionNumber(const std::string& number) {
  if (question_) question_->SetText(number + "/" + totalText_);
}

void QuizScreenView::SetLanguageButtons(bool baseActive) {
  if (baseLanguage_) baseLanguage_->EnableInClassList(Classes::ActiveButton, baseActive);
  if (settingsLanguage_) settingsLanguage_->EnableInClassList(Classes::ActiveButton, !baseActive);
}

// A marker equal to neither constant leaves both buttons unmarked.
void QuizScreenView::SetAnswerModeButtons(std::string_view modeMarker) {
  if (choiceMode_) choiceMode_->EnableInClassList(Classes::ActiveButton, modeMarker == ChoiceMarker);
  if (typedMode_) typedMode_->EnableInClassList(Classes::ActiveButton, modeMarker == TypedMarker);
}

void QuizScreenView::SetChoicePanelVisible(bool visible) {
  Display(choicePanel_.get(), visible);
  RaiseLayoutChanged();
}

void QuizScreenView::SetTypedPanelVisible(bool visible) {
  Display(typedPanel_.get(), visible);
  // A field disabled by SetTypedInputEnabled is not focused.
  if (visible && field_ && field_->EnabledSelf()) field_->Focus();
  RaiseLayoutChanged();
}

void QuizScreenView::SetNextVisible(bool visible) {
  if (next_) {
    Display(next_.get(), visible);
    next_->SetEnabled(visible);
  }
  RaiseLayoutChanged();
}

void QuizScreenView::SetOptionsEnabled(bool enabled) {
  for (auto& option : options_) {
    if (option) option->SetEnabled(enabled);
  }
}

// Prepares the buttons for a new question, undoing the marks and the disabling left by the last
// one. With three names, buttons from index 3 on are hidden and emptied; names beyond OptionCount
// are not shown.
void QuizScreenView::ShowOptions(const std::vector<std::string>& options) {
  for (int i = 0; i < OptionCount; ++i) {
    auto& button = options_[i];
    if (!button) continue;
    bool shown = i < static_cast<int>(options.size());
    Display(button.get(), shown);
    button->SetEnabled(true);
    for (auto cls : {Classes::Selected, Classes::Correct, Classes::Wrong}) button->RemoveFromClassList(cls);
    if (auto marker = button->Q(std::string_view{}, Classes::OptionMarker)) {
      marker->RemoveFromClassList(Classes::MarkerSelected);
      marker->RemoveFromClassList(Classes::MarkerCorrect);
    }
    if (auto label = button->Q<Label>(std::string_view{}, Classes::OptionText)) {
      label->SetText(shown ? options[static_cast<std::size_t>(i)] : std::string());
    }
  }
}

std::string QuizScreenView::GetOptionText(int index) const {
  if (index < 0 || index >= OptionCount || !options_[index]) return {};
  auto label = options_[index]->Q<Label>(std::string_view{}, Classes::OptionText);
  return label ? label->Text() : std::string();
}

// The right option is found by its text, not its index, so options with equal text are all marked
// correct. That test comes first, so a right choice is never marked wrong. If option 2 is chosen
// and the answer stands on option 0, then 0 turns correct and 2 wrong.
void QuizScreenView::ShowOptionResult(int chosen, const std::string& correctAnswer) {
  for (int i = 0; i < OptionCount; ++i) {
    auto& button = options_[i];
    if (!button) continue;
    for (auto cls : {Classes::Selected, Classes::Correct, Classes::Wrong}) button->RemoveFromClassList(cls);
    auto marker = button->Q(std::string_view{}, Classes::OptionMarker);
    if (marker) {
      marker->RemoveFromClassList(Classes::MarkerSelected);
      marker->RemoveFromClassList(Classes::MarkerCorrect);
    }
    if (GetOptionText(i) == correctAnswer) {
      button->AddToClassList(Classes::Correct);
      if (marker) marker->AddToClassList(Classes::MarkerCorrect);
    } else if (i == chosen) {
      button->AddToClassList(Classes::Wrong);
    }
  }
}

void QuizScreenView::SetSuggestionsVisible(bool visible, bool header) {
  Display(suggestions_.get(), visible);
  Display(suggestionsHeader_.get(), visible && header);
  RaiseLayoutChanged();
}

void QuizScreenView::ClearTypedAnswer() {
  // Set without notifying, so that clearing the field does not reach listeners as typing.
  if (field_) field_->SetValueWithoutNotify(std::string());
  if (suggestions_) suggestions_->Clear();
  Display(placeholder_.get(), true);
  SetSuggestionsVisible(false, false);
}

void QuizScreenView::SetTypedInputEnabled(bool enabled) {
  if (!field_) return;
  field_->SetEnabled(enabled);
  if (enabled) field_->Focus();
}

// Cuts a name into matched and unmatched pieces that together give the name again. "Left leg" with
// query "le" gives "Le" highlighted, "ft " plain, "le" highlighted and "g" plain. An empty query
// must skip the loop, since an empty match would not move `at` forward; the whole name is then one
// plain run.
std::vector<QuizScreenView::Run> QuizScreenView::SplitRuns(const std::string& name, const std::string& query) {
  std::vector<Run> runs;
  std::size_t at = 0;
  while (!query.empty()) {
    auto found = engine::text::Find(name, query, engine::text::StringComparison::OrdinalIgnoreCase, at);
    if (!found) break;
    if (found->offset > at) runs.push_back({name.substr(at, found->offset - at), false});
    runs.push_back({name.substr(found->offset, found->length), true});
    at = found->offset + found->length;
  }
  if (at < name.size()) runs.push_back({name.substr(at), false});
  return runs;
}

// Lists the names in the order given. The field's current text serves only to highlight, so a name
// without a match is still listed, in plain text. A blank field gives no list at all.
void QuizScreenView::ShowSuggestions(const std::vector<std::string>& names) {
  if (!suggestions_) return;
  suggestions_->Clear();
  suggestions_->RemoveFromClassList(Classes::ResultMode);
  std::string query = field_ ? field_->Text() : std::string();
  int added = 0;
  if (!engine::text::IsBlank(query)) {
    for (const auto& name : names) {
      if (engine::text::IsBlank(name)) continue;
      // Blank names are skipped before this count, so they use up none of the MaxSuggestions
      // places.
      if (added == MaxSuggestions) break;
      auto button = std::make_shared<Button>();
      button->AddToClassList(Classes::Suggestion);
      button->SetTooltip(name);
      for (auto& run : SplitRuns(name, query)) {
        auto label = std::make_shared<Label>(KeepEdgeSpaces(run.text));
        label->AddToClassList(run.highlighted ? Classes::HighlightRun : Classes::Run);
        // Lets the pointer pass through the text to the button that carries the click handler.
        label->SetPickingMode(engine::ui::PickingMode::Ignore);
        button->Add(label);
      }
      button->Clicked().Add([this, name] { TypedAnswerSubmitted.Invoke(name); });
      suggestions_->Add(button);
      ++added;
    }
  }
  SetSuggestionsVisible(added > 0, true);
}

// Reuses the suggestion list for the outcome: a right answer gives one ticked row, a wrong one a
// crossed row with the correct name ticked below it. ResultMode stays on the list until
// ShowSuggestions removes it.
void QuizScreenView::ShowTypedResult(const std::string& answer, bool correct, const std::string& correctAnswer) {
  if (!suggestions_) return;
  suggestions_->Clear();
  suggestions_->AddToClassList(Classes::ResultMode);
  auto addRow = [this](const std::string& text, bool ok) {
    auto row = std::make_shared<Button>();
    row->AddToClassList(Classes::Suggestion);
    row->AddToClassList(Classes::ResultRow);
    row->AddToClassList(ok ? Classes::RowCorrect : Classes::RowWrong);
    row->SetEnabled(false);
    auto label = std::make_shared<Label>((ok ? "\u2713 " : "\u2717 ") + text);
    row->Add(label);
    suggestions_->Add(row);
  };
  addRow(answer, correct);
  if (!correct) addRow(correctAnswer, true);
  SetSuggestionsVisible(true, false);
}

// Listeners are told twice: at once, and again from the scheduler, because the panel's bounds
// still show the old layout right after a style change.
void QuizScreenView::RaiseLayoutChanged() {
  LayoutChanged.Invoke();
  if (root_) {
    std::weak_ptr<VisualElement> weak = root_;
    root_->Schedule().Execute([this, weak] {
      if (weak.lock()) LayoutChanged.Invoke();
    });
  }
}

// Width in screen pixels that the panel covers on the left in landscape; 0 in portrait, while
// hidden or before the first layout. On a screen 1000 wide, a panel ending at 500 gives 544, which
// is capped to 480.
float QuizScreenView::GetLeftPanelInset() const {
  if (!ScreenShape::IsLandscape() || !panel_ || !root_ || !root_->GetPanel()) return 0;
  auto* object = GameObjectPtr();
  if (!object || !object->ActiveInHierarchy()) return 0;
  if (root_->GetComputedStyle().display == engine::ui::DisplayStyle::None) return 0;
  auto bound = panel_->WorldBound();
  if (!std::isfinite(bound.width) || bound.width <= 0) return 0;
  float right = root_->GetPanel()->PanelToScreen({bound.x + bound.width, 0}).x + kRightMargin;
  if (!std::isfinite(right) || right < 0) return 0;
  return std::min(right, kRightCap * static_cast<float>(engine::Screen::Width()));
}

float QuizScreenView::GetBottomPanelHeight() const {
  if (ScreenShape::IsLandscape() || !panel_ || !root_ || !root_->GetPanel()) return 0;
  auto* object = GameObjectPtr();
  if (!object || !object->ActiveInHierarchy()) return 0;
  if (root_->GetComputedStyle().display == engine::ui::DisplayStyle::None) return 0;
  auto bound = panel_->WorldBound();
  if (!std::isfinite(bound.height) || bound.height <= 0) return 0;
  // The screen y of the panel's top edge is used as the covered height, which relies on screen y
  // counting up from the bottom and the panel reaching down to it. On a screen 2000 high, a top
  // edge at 1600 is capped to 1440.
  float height = root_->GetPanel()->PanelToScreen({0, bound.y}).y;
  if (!std::isfinite(height) || height < 0) return 0;
  return std::min(height, kBottomCap * static_cast<float>(engine::Screen::Height()));
}

}  // namespace velmora
