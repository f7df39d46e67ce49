#pragma once

#include <optional>
#include <string>

namespace velmora {

// What the home screen reads of the stored quizzes: one quiz by id (to
// start it) and the latest one (for the quiz card). The quiz subsystem's
// records answer it.
struct HomeQuizInfo {
  std::string QuizId;
  std::string Title;
  // The key set of the scene the quiz asks about, and whether it needs it.
  std::string SceneSelection;
  bool NeedsScene = false;
  int QuestionCount = 0;
  int AnsweredCount = 0;
  int Score = 0;
  int ElapsedSeconds = 0;
};

class IHomeQuizSource {
 public:
  virtual ~IHomeQuizSource() = default;
  virtual std::optional<HomeQuizInfo> TryGetQuiz(const std::string& quizId) = 0;
  virtual std::optional<HomeQuizInfo> GetLatestQuiz() = 0;
};

}  // namespace velmora
