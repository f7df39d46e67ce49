#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Container.h"
#include "home/IHomeQuizSource.h"
#include "quiz/IQuizRecords.h"

namespace velmora {

// The home screen's view of the stored quizzes in progress: the quiz
// records' saved quizzes, told as the home screen's quiz card needs them.
class QuizHomeSource : public IHomeQuizSource {
 public:
  using Deps = engine::Inject<IQuizRecords>;
  explicit QuizHomeSource(std::shared_ptr<IQuizRecords> records) : records_(std::move(records)) {}

  std::optional<HomeQuizInfo> TryGetQuiz(const std::string& quizId) override;
  std::optional<HomeQuizInfo> GetLatestQuiz() override;

  static HomeQuizInfo Describe(const SavedQuiz& quiz);

 private:
  std::shared_ptr<IQuizRecords> records_;
};

}  // namespace velmora
