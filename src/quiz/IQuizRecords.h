#pragma once

#include <optional>
#include <string>
#include <vector>

#include "quiz/QuizRecords.h"

namespace velmora {

// Creates, continues and finishes stored quizzes (the quiz screen) and finds
// them again (the home screen's quiz list).
class IQuizRecords {
 public:
  virtual ~IQuizRecords() = default;
  // Stores a new quiz in progress with a fresh id; quizzes stored before it
  // stay as they are.
  virtual SavedQuiz CreateQuizSet(const QuizSettings& settings) = 0;
  virtual std::optional<SavedQuiz> TryGetQuizSet(const std::string& id) = 0;
  virtual std::optional<SavedQuiz> GetLatestQuizSet() = 0;
  // Folds an answer (none to store only the counters) into the stored quiz;
  // `position` is the 0-based question the user is on (negative keeps the
  // stored one). Blank mode and language texts keep the stored ones.
  virtual void SaveProgress(const std::string& quizId, const std::optional<QuizAnswerRecord>& answer, int answered,
                            int correct, int score, int elapsedSeconds, const std::string& answerMode,
                            const std::string& language, int position) = 0;
  // Stores the finished quiz's result and removes the quiz in progress.
  virtual QuizResult RecordResult(const std::string& quizId, int correct, int total, int score, int elapsedSeconds,
                                  const std::vector<std::string>& wrongIds) = 0;
  virtual void DeleteQuizSet(const std::string& id) = 0;
};

}  // namespace velmora
