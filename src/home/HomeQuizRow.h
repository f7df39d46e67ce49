#pragma once

#include <string>

namespace velmora {

// One item of the home screen's quiz card: the quiz to start, its title,
// the progress text and ratio, the score text and the time text.
struct HomeQuizRow {
  std::string QuizId;
  std::string Title;
  std::string ProgressText;
  float ProgressRatio = 0.0f;
  std::string ScoreText;
  std::string TimeText;
};

}  // namespace velmora
