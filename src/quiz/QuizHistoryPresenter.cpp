/*
 * Fills the history screen with totals and a chart of daily averages taken from the newest stored
 * results. Open attaches the back handler, shows the view, fetches the results and hands the view
 * both sets of figures, with DailyAverages grouping the results by local calendar day. Close and
 * OnDispose detach the handler.
 */
#include "quiz/QuizHistoryPresenter.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <cstdio>
#include <map>

#include "engine/core/Time.h"

namespace velmora {

namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kSecondsPerDay = 86'400;
// 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
// The last tick of 9999-12-31: stored times are read within 0001 .. 9999.
constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

// The device's offset from UTC now, in seconds.
std::int64_t LocalOffsetSeconds() {
  auto utc = engine::Time::UtcNow();
  auto local = engine::Time::LocalNow();
  return std::chrono::duration_cast<std::chrono::seconds>(local - utc).count();
}

}  // namespace

QuizHistoryPresenter::QuizHistoryPresenter(std::shared_ptr<QuizHistoryView> view,
                                           std::shared_ptr<IQuizResultsQuery> results,
                                           std::shared_ptr<INavigationService> navigation,
                                           std::shared_ptr<ILogService> log)
    : ScreenPresenter(std::move(navigation), std::move(log)), view_(std::move(view)), results_(std::move(results)) {}

std::vector<QuizHistoryPresenter::DayValue> QuizHistoryPresenter::DailyAverages(const std::vector<QuizResult>& results,
                                                                                std::int64_t utcOffsetSeconds) {
  // Days since 1970-01-01 in local time -> (sum of percentages, count).
  std::map<std::int64_t, std::pair<double, int>> days;
  for (const auto& result : results) {
    const std::int64_t ticks = std::clamp(result.FinishedTicks, std::int64_t{0}, kMaxTicks);
    std::int64_t seconds = (ticks - kUnixEpochTicks) / kTicksPerSecond + utcOffsetSeconds;
    // Rounds down for times before 1970 as well: -1 second gives -86400 / 86400 = day -1, where
    // plain division would give day 0.
    std::int64_t day = seconds >= 0 ? seconds / kSecondsPerDay : (seconds - kSecondsPerDay + 1) / kSecondsPerDay;
    // A new day starts at sum 0 and count 0.
    auto& [sum, count] = days[day];
    sum += result.GetResultPercent();
    ++count;
  }
  std::vector<DayValue> out;
  for (const auto& [day, entry] : days) {
    std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{day}}};
    char label[8];
    // Five characters and the terminator fit the buffer. The year is left out, so the same date in
    // two years has the same label.
    std::snprintf(label, sizeof label, "%02u.%02u", static_cast<unsigned>(date.day()),
                  static_cast<unsigned>(date.month()));
    // The chart takes fractions: results of 60 and 80 percent on one day give 140 / 2 / 100 = 0.7.
    out.push_back({label, static_cast<float>(entry.first / entry.second / 100.0)});
  }
  // The map runs from oldest to newest, so cutting the front keeps the latest days. Days without a
  // result have no entry and do not count towards MaxDays.
  if (out.size() > static_cast<std::size_t>(MaxDays)) out.erase(out.begin(), out.end() - MaxDays);
  return out;
}

void QuizHistoryPresenter::Open(const ScreenArgs&) {
  // Removed before it is added, so opening the screen again does not leave two handlers that would
  // navigate back twice.
  view_->BackClicked.Remove(this, &QuizHistoryPresenter::OnBackClicked);
  view_->BackClicked.Add(this, &QuizHistoryPresenter::OnBackClicked);
  // Shown first: the view finds its elements when it is enabled.
  view_->ShowScreenView();
  auto results = results_->RecentResults(MaxResults);
  std::vector<float> values;
  std::vector<std::string> labels;
  if (!results.empty()) {
    double sum = 0;
    // Scores are never below 0; their sum is shown within int's range.
    std::int64_t points = 0;
    for (const auto& result : results) {
      sum += result.GetResultPercent();
      points += std::max(0, result.Score);
    }
    for (auto& day : DailyAverages(results, LocalOffsetSeconds())) {
      values.push_back(day.value);
      labels.push_back(std::move(day.label));
    }
    // The average is per result, not per day, and in percent, unlike the chart's fractions.
    view_->SetTotals(static_cast<int>(results.size()), static_cast<float>(sum / static_cast<double>(results.size())),
                     static_cast<int>(std::min<std::int64_t>(points, std::numeric_limits<int>::max())));
  } else {
    // Zero totals and, below, an empty chart are still sent, so figures from an earlier opening
    // are overwritten.
    view_->SetTotals(0, 0, 0);
  }
  view_->SetChart(values, labels);
}

void QuizHistoryPresenter::Close() {
  view_->BackClicked.Remove(this, &QuizHistoryPresenter::OnBackClicked);
  view_->HideScreenView();
}

// Covers disposal without a preceding Close.
void QuizHistoryPresenter::OnDispose() { view_->BackClicked.Remove(this, &QuizHistoryPresenter::OnBackClicked); }

void QuizHistoryPresenter::OnBackClicked() {
  if (auto navigation = NavigationPtr()) navigation->NavigateBack();
}

}  // namespace velmora
