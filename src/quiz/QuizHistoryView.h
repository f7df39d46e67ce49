/*
 * Declares the history screen's view, which receives finished numbers through SetTotals and
 * SetChart and reports the back button through BackClicked. Enabling binds the document's elements
 * and disabling releases the click handler.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "ui/screens/ScreenView.h"

namespace engine::ui {
class Button;
class Label;
class VisualElement;
}  // namespace engine::ui

namespace velmora {

// The quiz history: the number of stored results, their average percentage
// and the sum of their points, and one bar per day (red at 0 %, green at
// 100 %) for the last 30 days with results.
class QuizHistoryView : public ScreenView {
 public:
  // Element names that Bind looks up; a name the document lacks leaves its pointer null, and the
  // setters skip it.
  struct Names {
    static constexpr std::string_view Back = "history-back";
    static constexpr std::string_view ResultCount = "history-count";
    static constexpr std::string_view Average = "history-average";
    static constexpr std::string_view ScoreSum = "history-score";
    static constexpr std::string_view Chart = "history-chart";
    static constexpr std::string_view ChartEmpty = "history-chart-empty";
  };
  struct Classes {
    static constexpr std::string_view Column = "history-column";
    static constexpr std::string_view Bar = "history-bar";
    static constexpr std::string_view BarLabel = "history-bar-label";
    static constexpr std::string_view Empty = "history-chart--empty";
  };
  // Bar heights in pixels: the maximum belongs to the value 1, and the minimum is a floor for low
  // values.
  static constexpr float MaxBarHeight = 120.0f;
  static constexpr float MinBarHeight = 4.0f;

  engine::Event<> BackClicked;

  void OnEnable() override;
  void OnDisable() override;
  void LocalizeViewRoot() override;

  // Takes the average as 0 to 100, while SetChart takes its values as 0 to 1 and clamps them.
  void SetTotals(int resultCount, float averagePercent, int scoreSum);
  void SetChart(const std::vector<float>& values, const std::vector<std::string>& labels);

 private:
  void Bind();

  // Null until Bind finds a document root; the setters test it to decide whether to bind.
  std::shared_ptr<engine::ui::VisualElement> root_;
  std::shared_ptr<engine::ui::Button> back_;
  std::shared_ptr<engine::ui::Label> count_;
  std::shared_ptr<engine::ui::Label> average_;
  std::shared_ptr<engine::ui::Label> score_;
  std::shared_ptr<engine::ui::VisualElement> chart_;
  std::shared_ptr<engine::ui::VisualElement> chartEmpty_;
  engine::EventToken backToken_;
};

}  // namespace velmora
