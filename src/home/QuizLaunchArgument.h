#pragma once

#include <string>

namespace velmora {

// Names a saved quiz to start. It is the quiz screen's single argument and
// may ride anywhere in the loading screen's arguments, in which case the
// quiz screen opens once the scene is ready instead of the main viewer.
struct QuizLaunchArgument {
  QuizLaunchArgument() = default;
  explicit QuizLaunchArgument(std::string quizId) : QuizId(std::move(quizId)) {}
  explicit QuizLaunchArgument(const char* quizId) : QuizId(quizId ? quizId : "") {}

  std::string QuizId;
};

}  // namespace velmora
