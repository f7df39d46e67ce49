#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Container.h"
#include "quiz/IQuizResultsQuery.h"
#include "quiz/QuizHistoryView.h"
#include "ui/screens/ScreenPresenter.h"

namespace velmora {

// The history screen's logic: totals over the stored results and the
// average percentage per local calendar day, for the 30 most recent days
// with results, oldest first. Reached by its screen name.
class QuizHistoryPresenter : public ScreenPresenter {
 public:
  static constexpr int MaxResults = 365;
  static constexpr int MaxDays = 30;

  using Deps = engine::Inject<engine::InjectArg<std::shared_ptr<QuizHistoryView>>, IQuizResultsQuery,
                              INavigationService, ILogService>;
  QuizHistoryPresenter(std::shared_ptr<QuizHistoryView> view, std::shared_ptr<IQuizResultsQuery> results,
                       std::shared_ptr<INavigationService> navigation, std::shared_ptr<ILogService> log);

  void Open(const ScreenArgs& args) override;
  void Close() override;

  struct DayValue {
    std::string label;
    float value = 0;
  };
  // Day averages (0..1) of the results, oldest first; a day is the local
  // calendar day of the UTC finish time shifted by the given offset.
  static std::vector<DayValue> DailyAverages(const std::vector<QuizResult>& results, std::int64_t utcOffsetSeconds);

 protected:
  void OnDispose() override;

 private:
  void OnBackClicked();

  std::shared_ptr<QuizHistoryView> view_;
  std::shared_ptr<IQuizResultsQuery> results_;
};

}  // namespace velmora
