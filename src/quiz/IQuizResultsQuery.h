#pragma once

#include <vector>

#include "quiz/QuizRecords.h"

namespace velmora {

// The read side of the finished quiz results.
class IQuizResultsQuery {
 public:
  virtual ~IQuizResultsQuery() = default;
  // The newest max(0, count) results, newest first (copies).
  virtual std::vector<QuizResult> RecentResults(int count) = 0;
};

}  // namespace velmora
