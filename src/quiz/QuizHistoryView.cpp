/*
 * Shows the history totals and draws the daily bar chart from values it is given. Bind looks up
 * the elements in the document and hooks the back button, whose click is passed on as BackClicked.
 * The setters call Bind themselves when no root is held yet, and skip elements that were not
 * found.
 */
#include "quiz/QuizHistoryView.h"

#include <algorithm>

#include "engine/core/Color.h"

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/VisualElement.h"
#include "quiz/QuizRecords.h"
#include "quiz/QuizTextTable.h"

namespace velmora {

using engine::ui::VisualElement;

namespace {
constexpr QuizTextTable::StaticText kStaticTexts[] = {
    {"history-heading", "quiz.history.heading", "Quiz history"},
    {"history-back", "quiz.history.back", "Back"},
    {"history-count-caption", "quiz.history.count", "Quizzes"},
    {"history-average-caption", "quiz.history.average", "Average"},
    {"history-score-caption", "quiz.history.score", "Points"},
    {"history-chart-empty", "quiz.history.empty", "No results yet."},
};
}  // namespace

void QuizHistoryView::LocalizeViewRoot() {
  ScreenView::LocalizeViewRoot();
  if (root_) QuizTextTable::Apply(*root_, Localization(), kStaticTexts);
}

void QuizHistoryView::OnEnable() {
  ScreenView::OnEnable();
  Bind();
}

void QuizHistoryView::OnDisable() {
  if (back_ && backToken_) back_->Clicked().Remove(backToken_);
  // An emptied token keeps the next Bind from removing the same handler again.
  backToken_ = {};
  ScreenView::OnDisable();
}

void QuizHistoryView::Bind() {
  // Bind can run repeatedly, so the old handler is removed while back_ still points to its button;
  // otherwise one click could raise BackClicked twice.
  if (back_ && backToken_) back_->Clicked().Remove(backToken_);
  backToken_ = {};
  root_ = DocumentRoot();
  if (!root_) return;
  back_ = root_->Q<engine::ui::Button>(Names::Back);
  count_ = root_->Q<engine::ui::Label>(Names::ResultCount);
  average_ = root_->Q<engine::ui::Label>(Names::Average);
  score_ = root_->Q<engine::ui::Label>(Names::ScoreSum);
  chart_ = root_->Q(Names::Chart);
  chartEmpty_ = root_->Q(Names::ChartEmpty);
  if (back_) backToken_ = back_->Clicked().Add([this] { BackClicked.Invoke(); });
}

void QuizHistoryView::SetTotals(int resultCount, float averagePercent, int scoreSum) {
  if (!root_) Bind();
  if (count_) count_->SetText(std::to_string(resultCount));
  // 66.67 shows as "67%", and 62.5 as "62%" because halves go to even.
  if (average_) average_->SetText(std::to_string(RoundPercent(averagePercent)) + "%");
  if (score_) score_->SetText(std::to_string(scoreSum));
}

void QuizHistoryView::SetChart(const std::vector<float>& values, const std::vector<std::string>& labels) {
  if (!root_) Bind();
  if (!chart_) return;
  chart_->Clear();
  const bool hasData = !values.empty();
  // Set before the early return, so the class goes on without data and comes off once there are
  // values.
  if (chartEmpty_) chartEmpty_->EnableInClassList(Classes::Empty, !hasData);
  if (!hasData) return;
  for (std::size_t i = 0; i < values.size(); ++i) {
    float v = std::clamp(values[i], 0.0f, 1.0f);
    auto column = std::make_shared<VisualElement>();
    column->AddToClassList(Classes::Column);
    auto bar = std::make_shared<VisualElement>();
    bar->AddToClassList(Classes::Bar);
    // The value 0.5 gives 60 pixels; 0.02 would give 2.4 and is raised to 4, so a day at zero
    // still shows a bar.
    bar->Style().height = engine::ui::Length::Pixels(std::max(MinBarHeight, v * MaxBarHeight));
    // From (1.0, 0.35, 0.35) at 0 to (0.2, 0.78, 0.35) at 1.
    bar->Style().backgroundColor = engine::Color(1.0f - 0.8f * v, 0.35f + 0.43f * v, 0.35f, 1.0f);
    column->Add(bar);
    // Labels pair with values by index; a bar beyond the end of labels stays without one.
    if (i < labels.size()) {
      auto label = std::make_shared<engine::ui::Label>(labels[i]);
      label->AddToClassList(Classes::BarLabel);
      column->Add(label);
    }
    chart_->Add(column);
  }
}

}  // namespace velmora
