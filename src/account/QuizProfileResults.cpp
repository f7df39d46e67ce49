/*
 * Asks one query for both answers, with the largest 32-bit limit to count and a limit of one for
 * the newest.
 */
#include "account/QuizProfileResults.h"

#include <any>
#include <cstdint>
#include <limits>

#include "quiz/QuizRecords.h"

namespace velmora {

int QuizProfileResults::CountResults() {
  return static_cast<int>(results_->RecentResults(std::numeric_limits<std::int32_t>::max()).size());
}

ScreenArgs QuizProfileResults::ResultsScreenArguments() {
  auto newest = results_->RecentResults(1);
  // Two arguments here, three below: the origin is last, not at a fixed index.
  if (newest.empty()) return {std::any(QuizProgress(0, 0)), std::any(QuizResultsOrigin::FromProfile)};
  const QuizResult& result = newest.front();
  return {std::any(QuizProgress(result.Correct, result.Total)), std::any(result),
          std::any(QuizResultsOrigin::FromProfile)};
}

}  // namespace velmora
