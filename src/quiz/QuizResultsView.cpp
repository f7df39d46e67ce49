/*
 * Displays the results and turns clicks on its buttons into events. The setters store their values
 * first and write them to the UI elements if those are bound, so they may be called before a
 * document exists; OnEnable binds the elements and writes the stored values again. Bind looks the
 * elements up by name, and every one of them may be missing. The history is rebuilt from rows_
 * whenever the rows, the expanded row or the language change.
 */
#include "quiz/QuizResultsView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Text.h"
#include "engine/core/TextNumber.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/VisualElement.h"
#include "quiz/QuizTextTable.h"

namespace velmora {

using engine::ui::Button;
using engine::ui::Label;
using engine::ui::VisualElement;

namespace {

// Each entry pairs an element name with a text key and its fallback. Apart from the heading, the
// names repeat constants in Names and have to change together with them.
constexpr QuizTextTable::StaticText kStaticTexts[] = {
    {"results-heading", "quiz.results.heading", "Quiz results"},
    {"results-back", "quiz.results.back", "Back"},
    {"results-retry", "quiz.results.retry", "Try again"},
    {"results-viewer", "quiz.results.viewer", "Back to the model"},
    {"results-history-header", "quiz.results.history", "Earlier results"},
};
constexpr std::string_view kEmptyKey = "quiz.results.history.empty";
constexpr std::string_view kEmptyFallback = "No earlier results yet.";

void Display(VisualElement* element, bool visible) {
  if (element) element->Style().display = visible ? engine::ui::DisplayStyle::Flex : engine::ui::DisplayStyle::None;
}

// "7 / 10" becomes "7" and "/ 10", for two labels. Text without exactly one slash comes back
// whole, with an empty second part.
std::pair<std::string, std::string> SplitScore(const std::string& score) {
  auto parts = engine::text::Split(score, '/');
  if (parts.size() != 2) return {score, std::string()};
  return {engine::text::Trim(parts[0]), "/ " + engine::text::Trim(parts[1])};
}

}  // namespace

// Kept as a weak pointer, so the view does not prolong the life of the navigation service;
// ApplySectionNavBar locks it on use.
void QuizResultsView::Construct(std::shared_ptr<INavigationService> navigation) { navigation_ = navigation; }

void QuizResultsView::OnEnable() {
  ScreenView::OnEnable();
  Bind();
  // Counts that are both still at the default are skipped, so a score given through SetSummary
  // alone is not replaced by "0 / 0".
  if (correctText_ != DefaultCount || wrongText_ != DefaultCount) SetCounts(correctText_, wrongText_);
  ApplySummaryTexts();
  RebuildHistoryRows();
  if (feedback_) feedback_->SetText(feedbackText_);
  if (retry_) retry_->EnableInClassList(Classes::RetryHidden, !retryAvailable_);
}

// The click handlers capture this view, so they are taken off while it is disabled; OnEnable binds
// them again.
void QuizResultsView::OnDisable() {
  for (auto& [button, token] : bindings_) button->Clicked().Remove(token);
  bindings_.clear();
  ScreenView::OnDisable();
}

void QuizResultsView::Bind() {
  // Old handlers are removed before the new lookup, so binding twice does not report or raise a
  // click twice.
  for (auto& [button, token] : bindings_) button->Clicked().Remove(token);
  bindings_.clear();
  root_ = DocumentRoot();
  if (!root_) {
    if (Logger()) Logger()->Error("The quiz results view has no UI document");
    return;
  }
  back_ = root_->Q<Button>(Names::Back);
  retry_ = root_->Q<Button>(Names::Retry);
  viewer_ = root_->Q<Button>(Names::Viewer);
  score_ = root_->Q<Label>(Names::Score);
  scoreTotal_ = root_->Q<Label>(Names::ScoreTotal);
  percent_ = root_->Q<Label>(Names::Percent);
  duration_ = root_->Q<Label>(Names::Duration);
  title_ = root_->Q<Label>(Names::Title);
  feedback_ = root_->Q<Label>(Names::Feedback);
  historyHeader_ = root_->Q(Names::HistoryHeader);
  history_ = root_->Q(Names::History);
  // The event is captured by reference, which holds because the events passed in are members of
  // this view; the action text is copied. The analytics report comes before the event, whose
  // handler may leave the screen.
  auto bind = [this](const std::shared_ptr<Button>& button, std::string action, engine::Event<>& event) {
    if (!button) return;
    bindings_.emplace_back(button, button->Clicked().Add([this, action, &event] {
      if (Analytics()) Analytics()->ReportUiAction(action);
      event.Invoke();
    }));
  };
  bind(back_, std::string(BackAction), BackClicked);
  bind(retry_, std::string(Names::Retry), RetryClicked);
  bind(viewer_, std::string(Names::Viewer), OpenViewerClicked);
  ApplySectionNavBar();
}

void QuizResultsView::ApplySectionNavBar() {
  if (!root_) return;
  auto navigation = navigation_.lock();
  // A new document root has no bar yet and gets one. Without a navigation service the bar is not
  // installed, and just the mark is updated.
  if (navigation && navBarRoot_.lock() != root_) {
    SectionNavBar::InstallSectionNavBar(root_.get(), navigation, activeSection_);
    navBarRoot_ = root_;
  } else {
    SectionNavBar::MarkCurrentSection(root_.get(), activeSection_);
  }
}

void QuizResultsView::SetActiveSection(std::string_view sectionName) {
  if (engine::text::IsBlank(sectionName)) return;
  activeSection_ = std::string(sectionName);
  if (root_) ApplySectionNavBar();
}

void QuizResultsView::LocalizeViewRoot() {
  ScreenView::LocalizeViewRoot();
  if (root_) QuizTextTable::Apply(*root_, Localization(), kStaticTexts);
  // The text for an empty history is fetched when its label is created, so a change of language
  // needs a rebuild.
  RebuildHistoryRows();
}

// The second argument is the wrong count, not the total: "7" and "3" give "7 / 10". If either is
// not a number, the two texts are joined as they are.
void QuizResultsView::SetCounts(std::string correctText, std::string wrongText) {
  correctText_ = std::move(correctText);
  wrongText_ = std::move(wrongText);
  auto correct = engine::text::TryParseInt(correctText_);
  auto wrong = engine::text::TryParseInt(wrongText_);
  if (correct && wrong) {
    scoreText_ = std::to_string(*correct) + std::string(Separator) + std::to_string(*correct + *wrong);
  } else {
    scoreText_ = correctText_ + std::string(Separator) + wrongText_;
  }
  ApplyScoreText();
}

void QuizResultsView::SetSummary(const std::string& scoreText, std::string percentText, std::string durationText,
                                 std::string titleText) {
  if (!engine::text::IsBlank(scoreText)) scoreText_ = scoreText;
  percentText_ = std::move(percentText);
  durationText_ = std::move(durationText);
  titleText_ = std::move(titleText);
  ApplySummaryTexts();
}

void QuizResultsView::SetFeedbackMessage(std::string text) {
  feedbackText_ = std::move(text);
  if (feedback_) feedback_->SetText(feedbackText_);
}

void QuizResultsView::SetHistoryRows(std::vector<ResultSummary> rows) {
  rows_ = std::move(rows);
  // The index refers to the old rows and would open an unrelated row in the new list.
  expandedIndex_ = -1;
  RebuildHistoryRows();
}

void QuizResultsView::SetRetryAvailable(bool available) {
  retryAvailable_ = available;
  if (retry_) retry_->EnableInClassList(Classes::RetryHidden, !available);
}

// At most one row is open: tapping another moves the expansion, and tapping the open one sets the
// index back to -1.
void QuizResultsView::ToggleRow(int index) {
  expandedIndex_ = expandedIndex_ == index ? -1 : index;
  RebuildHistoryRows();
}

void QuizResultsView::Show() {
  if (auto object = GetGameObject()) object->SetActive(true);
  ShowScreenView();
  // Showing may bring a different document root than the one bound before; the stored elements
  // would then belong to the old one.
  if (root_ != DocumentRoot()) Bind();
  Display(root_.get(), true);
}

void QuizResultsView::Hide() {
  Display(root_.get(), false);
  HideScreenView();
}

// The total has a label of its own; when that is missing, just the correct count appears.
void QuizResultsView::ApplyScoreText() {
  if (!score_) return;
  auto [first, second] = SplitScore(scoreText_);
  score_->SetText(first);
  if (scoreTotal_) scoreTotal_->SetText(second);
}

void QuizResultsView::ApplySummaryTexts() {
  ApplyScoreText();
  if (percent_) percent_->SetText(percentText_);
  if (duration_) duration_->SetText(durationText_);
  if (title_) title_->SetText(titleText_);
}

void QuizResultsView::RebuildHistoryRows() {
  if (!history_) return;
  history_->Clear();
  Display(history_.get(), true);
  Display(historyHeader_.get(), true);
  // The history and its header stay visible without rows, and one label says that there are none.
  if (rows_.empty()) {
    auto empty = std::make_shared<Label>(QuizTextTable::Text(Localization(), kEmptyKey, kEmptyFallback));
    empty->AddToClassList(Classes::Empty);
    history_->Add(empty);
    return;
  }
  for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
    const auto& row = rows_[static_cast<std::size_t>(i)];
    auto element = std::make_shared<Button>();
    element->AddToClassList(Classes::Row);
    element->EnableInClassList(Classes::RowExpanded, i == expandedIndex_);
    // The index stays valid because every change of rows_ goes through SetHistoryRows, which
    // creates new buttons.
    element->Clicked().Add([this, i] { ToggleRow(i); });
    auto add = [&](const std::string& text, std::string_view cls) {
      auto label = std::make_shared<Label>(text);
      label->AddToClassList(cls);
      // The labels cover the row, so they ignore the pointer and let the tap reach the button
      // beneath.
      label->SetPickingMode(engine::ui::PickingMode::Ignore);
      element->Add(label);
    };
    add(row.Title, Classes::RowTitle);
    auto [first, second] = SplitScore(row.ScoreText);
    // Splitting and joining evens out the spacing: "7/10" and "7 / 10" both read "7 / 10".
    add(second.empty() ? first : first + " " + second, Classes::RowScore);
    if (i == expandedIndex_) {
      add(row.PercentText + "  " + row.TimeText, Classes::RowDetails);
      add(row.FeedbackLine, Classes::RowFeedback);
    }
    history_->Add(element);
  }
}

}  // namespace velmora
