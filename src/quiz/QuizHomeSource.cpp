/*
 * Looks up a saved quiz in the records, by id or the latest, and copies the fields for the home
 * screen into a HomeQuizInfo; when none is found, the caller gets nullopt.
 */
#include "quiz/QuizHomeSource.h"

namespace velmora {

HomeQuizInfo QuizHomeSource::Describe(const SavedQuiz& quiz) {
  HomeQuizInfo info;
  info.QuizId = quiz.Id;
  info.Title = quiz.Settings.Subject.Title;
  info.SceneSelection = quiz.Settings.Subject.ContentId;
  info.NeedsScene = quiz.Settings.Subject.OpensScene;
  // Counted from the size of Settings.QuestionOrder, so a quiz without an order reports 0
  // questions.
  info.QuestionCount = quiz.GetQuestionCount();
  info.AnsweredCount = quiz.Answered;
  info.Score = quiz.Score;
  info.ElapsedSeconds = quiz.ElapsedSeconds;
  return info;
}

std::optional<HomeQuizInfo> QuizHomeSource::TryGetQuiz(const std::string& quizId) {
  auto quiz = records_->TryGetQuizSet(quizId);
  if (!quiz) return std::nullopt;
  return Describe(*quiz);
}

std::optional<HomeQuizInfo> QuizHomeSource::GetLatestQuiz() {
  auto quiz = records_->GetLatestQuizSet();
  if (!quiz) return std::nullopt;
  return Describe(*quiz);
}

}  // namespace velmora
