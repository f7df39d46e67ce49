/*
 * Carries a quiz from creation through progress to its result, on top of the history store. Each
 * step loads a copy, changes it and hands it back to the store, so nothing is kept here between
 * calls. CreateQuizSet issues the id that the later calls use, and RecordResult ends the run by
 * storing a result and deleting the saved quiz.
 */
#include "quiz/QuizRecordsService.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Crypto.h"
#include "engine/core/Text.h"
#include "quiz/QuizHistoryStore.h"

namespace velmora {

namespace {

// Keeps the first occurrence of each id in input order, since insert reports true only for a new
// one: "a", "", "b", "a" gives "a", "b".
std::vector<std::string> DistinctNonBlank(const std::vector<std::string>& ids) {
  std::vector<std::string> out;
  std::unordered_set<std::string> seen;
  for (const auto& id : ids) {
    if (!engine::text::IsBlank(id) && seen.insert(id).second) out.push_back(id);
  }
  return out;
}

}  // namespace

QuizRecordsService::QuizRecordsService(std::shared_ptr<IQuizHistoryStore> store) : store_(std::move(store)) {}

SavedQuiz QuizRecordsService::CreateQuizSet(const QuizSettings& settings) {
  const std::int64_t now = QuizNowTicks();
  SavedQuiz quiz;
  quiz.Id = engine::crypto::NewGuid();
  quiz.Settings = settings.Clone();
  quiz.CreatedTicks = now;
  quiz.UpdatedTicks = now;
  if (engine::text::IsBlank(quiz.Settings.QuizId)) quiz.Settings.QuizId = quiz.Id;
  // Every start is a quiz of its own: an earlier unfinished run of the same
  // subject stays until its result is recorded or it is deleted.
  store_->SaveQuizSet(quiz);
  return quiz.Clone();
}

std::optional<SavedQuiz> QuizRecordsService::TryGetQuizSet(const std::string& id) { return store_->TryGetQuizSet(id); }

std::optional<SavedQuiz> QuizRecordsService::GetLatestQuizSet() { return store_->GetLatestQuizSet(); }

void QuizRecordsService::SaveProgress(const std::string& quizId, const std::optional<QuizAnswerRecord>& answer,
                                      int answered, int correct, int score, int elapsedSeconds,
                                      const std::string& answerMode, const std::string& language, int position) {
  auto stored = store_->TryGetQuizSet(quizId);
  // Progress for an unknown id is dropped; no quiz is created for it.
  if (!stored) return;
  SavedQuiz& quiz = *stored;
  quiz.Answered = std::max(0, answered);
  quiz.Correct = std::max(0, correct);
  quiz.Score = std::max(0, score);
  quiz.ElapsedSeconds = std::max(0, elapsedSeconds);
  // A negative position, like a blank mode or language below, means keep the stored value.
  if (position >= 0) quiz.Position = position;
  if (!engine::text::IsBlank(answerMode)) quiz.Settings.AnswerMode = answerMode;
  if (!engine::text::IsBlank(language)) quiz.Settings.Language = language;
  if (answer) {
    // Answering a question again replaces its earlier record, which keeps one record per index.
    std::erase_if(quiz.Answers, [&](const QuizAnswerRecord& r) { return r.QuestionIndex == answer->QuestionIndex; });
    quiz.Answers.push_back(answer->Clone());
    std::sort(quiz.Answers.begin(), quiz.Answers.end(),
              [](const QuizAnswerRecord& a, const QuizAnswerRecord& b) { return a.QuestionIndex < b.QuestionIndex; });
  }
  // Rebuilt from all answers on each save, so a question answered wrongly and then correctly no
  // longer adds its id.
  std::vector<std::string> wrong;
  for (const auto& record : quiz.Answers) {
    if (!record.IsCorrect) wrong.push_back(record.StructureId);
  }
  quiz.WrongIds = DistinctNonBlank(wrong);
  store_->SaveQuizSet(quiz);
}

QuizResult QuizRecordsService::RecordResult(const std::string& quizId, int correct, int total, int score,
                                            int elapsedSeconds, const std::vector<std::string>& wrongIds) {
  SavedQuiz quiz;
  if (auto stored = store_->TryGetQuizSet(quizId)) {
    quiz = std::move(*stored);
  } else {
    // Without a stored quiz the result is still recorded, with default subject and settings, no
    // answers and a start time of about now.
    quiz.Id = quizId;
    quiz.CreatedTicks = QuizNowTicks();
  }
  QuizResult result;
  result.Id = engine::crypto::NewGuid();
  result.QuizId = quiz.Id;
  result.Subject = quiz.Settings.Subject.Clone();
  result.AnswerMode = quiz.Settings.AnswerMode;
  result.Language = quiz.Settings.Language;
  result.Correct = std::max(0, correct);
  result.Total = std::max(0, total);
  result.Score = std::max(0, score);
  result.ElapsedSeconds = std::max(0, elapsedSeconds);
  result.StartedTicks = quiz.CreatedTicks;
  result.FinishedTicks = QuizNowTicks();
  result.Answers = quiz.Answers;
  // The wrong ids come from the caller, while the answers above come from the stored quiz.
  result.WrongIds = DistinctNonBlank(wrongIds);
  // The result is stored before the quiz is deleted, so a stop between the two leaves the quiz in
  // place instead of losing both.
  store_->SaveQuizResult(result);
  store_->DeleteQuizSet(quizId);
  return result.Clone();
}

void QuizRecordsService::DeleteQuizSet(const std::string& id) { store_->DeleteQuizSet(id); }

}  // namespace velmora
