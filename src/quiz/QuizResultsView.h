#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "quiz/QuizRecords.h"
#include "ui/layout/SectionNavBar.h"
#include "ui/navigation/INavigationService.h"
#include "ui/screens/ScreenView.h"

namespace engine::ui {
class Button;
class Label;
class VisualElement;
}  // namespace engine::ui

namespace velmora {

// The results of a quiz: the score as correct / total, the percentage, the
// time and the title, a feedback line and up to six earlier results as rows
// that expand when tapped; back, replay and return to the 3D viewer, and
// the section bar with the section the results belong to marked.
class QuizResultsView : public ScreenView {
 public:
  using Deps = engine::Inject<engine::InjectOptional<INavigationService>>;
  void Construct(std::shared_ptr<INavigationService> navigation);

  struct Names {
    static constexpr std::string_view Back = "results-back";
    static constexpr std::string_view Retry = "results-retry";
    static constexpr std::string_view Viewer = "results-viewer";
    static constexpr std::string_view Score = "results-score";
    static constexpr std::string_view ScoreTotal = "results-score-total";
    static constexpr std::string_view Percent = "results-percent";
    static constexpr std::string_view Duration = "results-duration";
    static constexpr std::string_view Title = "results-title";
    static constexpr std::string_view Feedback = "results-feedback";
    static constexpr std::string_view HistoryHeader = "results-history-header";
    static constexpr std::string_view History = "results-history";
  };
  struct Classes {
    static constexpr std::string_view RetryHidden = "results-retry--hidden";
    static constexpr std::string_view Row = "results-row";
    static constexpr std::string_view RowExpanded = "results-row--expanded";
    static constexpr std::string_view RowTitle = "results-row-title";
    static constexpr std::string_view RowScore = "results-row-score";
    static constexpr std::string_view RowDetails = "results-row-details";
    static constexpr std::string_view RowFeedback = "results-row-feedback";
    static constexpr std::string_view Empty = "results-history-empty";
  };
  static constexpr std::string_view Separator = " / ";
  static constexpr std::string_view DefaultCount = "0";
  static constexpr std::string_view BackAction = "results_back";

  engine::Event<> OpenViewerClicked;
  engine::Event<> BackClicked;
  engine::Event<> RetryClicked;

  void OnEnable() override;
  void OnDisable() override;
  void LocalizeViewRoot() override;

  // The score from the counts: correct / (correct + wrong) when both are
  // numbers.
  void SetCounts(std::string correctText, std::string wrongText);
  // A blank score keeps the current one.
  void SetSummary(const std::string& scoreText, std::string percentText, std::string durationText,
                  std::string titleText);
  void SetFeedbackMessage(std::string text);
  void SetHistoryRows(std::vector<ResultSummary> rows);
  void SetRetryAvailable(bool available);
  // Marks a section of the section bar (the element name of its item); a
  // blank name keeps the marked one.
  void SetActiveSection(std::string_view sectionName);
  void ToggleRow(int index);
  void Show();
  void Hide();

  const std::string& ScoreText() const { return scoreText_; }
  int ExpandedIndex() const { return expandedIndex_; }
  const std::string& ActiveSection() const { return activeSection_; }
  // The document root the section bar was last installed on.
  std::shared_ptr<engine::ui::VisualElement> NavBarRoot() const { return navBarRoot_.lock(); }

 private:
  void Bind();
  // Installs the section bar once per document root and marks the active
  // section; later calls on the same root only mark it.
  void ApplySectionNavBar();
  void ApplyScoreText();
  void ApplySummaryTexts();
  void RebuildHistoryRows();

  std::shared_ptr<engine::ui::VisualElement> root_;
  std::shared_ptr<engine::ui::Button> back_;
  std::shared_ptr<engine::ui::Button> retry_;
  std::shared_ptr<engine::ui::Button> viewer_;
  std::shared_ptr<engine::ui::Label> score_;
  std::shared_ptr<engine::ui::Label> scoreTotal_;
  std::shared_ptr<engine::ui::Label> percent_;
  std::shared_ptr<engine::ui::Label> duration_;
  std::shared_ptr<engine::ui::Label> title_;
  std::shared_ptr<engine::ui::Label> feedback_;
  std::shared_ptr<engine::ui::VisualElement> historyHeader_;
  std::shared_ptr<engine::ui::VisualElement> history_;
  std::vector<std::pair<std::shared_ptr<engine::ui::Button>, engine::EventToken>> bindings_;
  std::string correctText_{DefaultCount};
  std::string wrongText_{DefaultCount};
  std::string scoreText_{"0 / 0"};
  std::string percentText_;
  std::string durationText_;
  std::string titleText_;
  std::string feedbackText_;
  int expandedIndex_ = -1;
  bool retryAvailable_ = true;
  std::vector<ResultSummary> rows_;
  std::string activeSection_{SectionNavBar::ViewerItem};
  std::weak_ptr<INavigationService> navigation_;
  std::weak_ptr<engine::ui::VisualElement> navBarRoot_;
};

}  // namespace velmora
