#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/logging/ILogService.h"
#include "engine/core/Container.h"
#include "quiz/IQuizHistoryStore.h"
#include "quiz/IQuizResultsQuery.h"

namespace velmora {

// The stored document: quizzes in progress in insertion order, results
// newest first.
struct QuizHistoryRecord {
  std::int32_t Version = 1;
  std::vector<SavedQuiz> SavedQuizzes;
  std::vector<QuizResult> Results;
};
VELMORA_JSON_RECORD(QuizHistoryRecord, Version, SavedQuizzes, Results)

// Keeps the quiz history as one JSON preference, loaded once and rewritten
// (then flushed) after every change. A stored text that does not parse is
// logged and copied under a backup key before anything overwrites it, so a
// damaged history is never silently lost.
class QuizHistoryStore : public IQuizHistoryStore, public IQuizResultsQuery {
 public:
  static constexpr std::string_view PreferenceKey = "quiz.history";
  static constexpr std::string_view BackupKey = "quiz.history.unreadable";
  static constexpr int MaxResults = 365;

  using Deps = engine::Inject<ILogService>;
  using Interfaces = engine::Interfaces<IQuizHistoryStore, IQuizResultsQuery>;
  explicit QuizHistoryStore(std::shared_ptr<ILogService> log);

  void SaveQuizSet(SavedQuiz& quiz) override;
  std::optional<SavedQuiz> TryGetQuizSet(const std::string& id) override;
  std::optional<SavedQuiz> GetLatestQuizSet() override;
  std::vector<SavedQuiz> GetQuizSets() override;
  void DeleteQuizSet(const std::string& id) override;
  void SaveQuizResult(const QuizResult& result) override;

  std::vector<QuizResult> RecentResults(int count) override;
  std::optional<QuizResult> TryGetResult(const std::string& id);
  std::vector<QuizResult> GetAllResults();
  std::vector<QuizResult> ResultsFor(const QuizSubject* subject, int count);
  void ClearAll();

  // Serialises the whole document into the preference and flushes it.
  void Save();

 private:
  void Load();

  // The document's text, from the texts of its parts: a part is serialised
  // again only after it changed, so a save after an answer writes one quiz.
  std::string DocumentText();
  void ForgetTexts();

  std::shared_ptr<ILogService> log_;
  QuizHistoryRecord record_;
  // One text per saved quiz, in list order (empty: to be serialised), and
  // the text of the whole results array (empty: to be serialised).
  std::vector<std::string> quizTexts_;
  std::string resultsText_;
};

// The current UTC time in 100-ns ticks (engine time).
std::int64_t QuizNowTicks();

}  // namespace velmora
