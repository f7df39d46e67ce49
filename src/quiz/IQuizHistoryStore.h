#pragma once

#include <optional>
#include <string>
#include <vector>

#include "quiz/QuizRecords.h"

namespace velmora {

// The write and lookup side of the stored quizzes in progress and finished
// results. Everything handed in is copied, everything handed out is a copy.
class IQuizHistoryStore {
 public:
  virtual ~IQuizHistoryStore() = default;
  // Inserts or replaces (by Id) a quiz in progress, stamping its update time
  // and status; a quiz without an id is ignored.
  virtual void SaveQuizSet(SavedQuiz& quiz) = 0;
  virtual std::optional<SavedQuiz> TryGetQuizSet(const std::string& id) = 0;
  // The most recently updated quiz in progress.
  virtual std::optional<SavedQuiz> GetLatestQuizSet() = 0;
  virtual std::vector<SavedQuiz> GetQuizSets() = 0;
  virtual void DeleteQuizSet(const std::string& id) = 0;
  // Inserts or replaces (by Id) a result; the newest 365 are kept.
  virtual void SaveQuizResult(const QuizResult& result) = 0;
};

}  // namespace velmora
