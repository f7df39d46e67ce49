#pragma once

#include <memory>

#include "account/IProfileQuizResults.h"
#include "engine/core/Container.h"
#include "quiz/IQuizResultsQuery.h"

namespace velmora {

// The profile's view of the stored quiz results, over the quiz's results
// query: every stored result counts, and the results screen opens on the
// newest one (its progress, the result itself and the profile's origin
// mark), or on an empty progress when none is stored.
class QuizProfileResults final : public IProfileQuizResults {
 public:
  using Deps = engine::Inject<IQuizResultsQuery>;
  explicit QuizProfileResults(std::shared_ptr<IQuizResultsQuery> results) : results_(std::move(results)) {}

  int CountResults() override;
  ScreenArgs ResultsScreenArguments() override;

 private:
  std::shared_ptr<IQuizResultsQuery> results_;
};

}  // namespace velmora
