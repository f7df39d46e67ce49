/*
 * Declares the service that turns quiz creation, progress and completion into reads and writes of
 * the shared history store.
 */
#pragma once

#include <memory>

#include "engine/core/Container.h"
#include "quiz/IQuizHistoryStore.h"
#include "quiz/IQuizRecords.h"

namespace velmora {

// IQuizRecords over the history store; keeps no state of its own.
class QuizRecordsService : public IQuizRecords {
 public:
  using Deps = engine::Inject<IQuizHistoryStore>;
  explicit QuizRecordsService(std::shared_ptr<IQuizHistoryStore> store);

  SavedQuiz CreateQuizSet(const QuizSettings& settings) override;
  std::optional<SavedQuiz> TryGetQuizSet(const std::string& id) override;
  std::optional<SavedQuiz> GetLatestQuizSet() override;
  // Counts below zero are stored as 0. An empty answer updates only the counters and settings, as
  // when the user leaves a question unanswered.
  void SaveProgress(const std::string& quizId, const std::optional<QuizAnswerRecord>& answer, int answered,
                    int correct, int score, int elapsedSeconds, const std::string& answerMode,
                    const std::string& language, int position) override;
  // Returns a copy of the stored result, under a new id of its own; quizId stays in its QuizId.
  QuizResult RecordResult(const std::string& quizId, int correct, int total, int score, int elapsedSeconds,
                          const std::vector<std::string>& wrongIds) override;
  void DeleteQuizSet(const std::string& id) override;

 private:
  std::shared_ptr<IQuizHistoryStore> store_;
};

}  // namespace velmora
