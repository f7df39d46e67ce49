#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/JsonRecord.h"

namespace velmora {

// The fixed texts stored in quiz records; compared ordinally.
struct QuizTexts {
  // QuizSubject.Kind: a quiz over the selected structures, or over an
  // explicit list of questions.
  static constexpr std::string_view SelectionKind = "selection";
  static constexpr std::string_view ListKind = "list";
  // QuizSettings.AnswerMode.
  static constexpr std::string_view ChoiceMode = "choice";
  static constexpr std::string_view TypedMode = "typed";
  // SavedQuiz.Status of a quiz in progress.
  static constexpr std::string_view SavedStatus = "saved";
  // The program's general default language.
  static constexpr std::string_view DefaultLanguage = "ru";
  // The language the model's own structure names are written in (the scene
  // objects' names): the quiz's model-names mode asks in its display names.
  static constexpr std::string_view ModelLanguage = "en";
  // Joins the target ids of QuizSubject.TargetsLabel (readers split at ',').
  static constexpr std::string_view TargetsSeparator = ", ";
};

// What a quiz was about. Two subjects are the same quiz when everything but
// the title and the scene flag is equal (SameSubject).
struct QuizSubject {
  std::string Kind{QuizTexts::SelectionKind};
  std::string ContentId;
  std::string ReservedA;
  std::string TargetsLabel;
  std::string Title;
  std::string ReservedB;
  bool OpensScene = true;

  QuizSubject Clone() const { return *this; }
  static bool SameSubject(const QuizSubject* a, const QuizSubject* b);
};
VELMORA_JSON_RECORD(QuizSubject, Kind, ContentId, ReservedA, TargetsLabel, Title, ReservedB, OpensScene)

// The settings of one stored quiz.
struct QuizSettings {
  std::string QuizId;
  QuizSubject Subject;
  std::string AnswerMode{QuizTexts::ChoiceMode};
  std::string Language{QuizTexts::DefaultLanguage};
  std::vector<std::string> TargetIds;
  std::vector<std::string> QuestionIds;
  // Resuming and the question count read this one.
  std::vector<std::string> QuestionOrder;
  bool Resumable = true;

  QuizSettings Clone() const { return *this; }
};
VELMORA_JSON_RECORD(QuizSettings, QuizId, Subject, AnswerMode, Language, TargetIds, QuestionIds, QuestionOrder,
                    Resumable)

// One answered question.
struct QuizAnswerRecord {
  std::string StructureId;
  std::string GivenAnswer;
  std::string CorrectAnswer;
  bool IsCorrect = false;
  // Zero-based; a quiz holds at most one record per index.
  std::int32_t QuestionIndex = 0;
  std::int32_t ElapsedSeconds = 0;
  std::int64_t AnsweredTicks = 0;

  QuizAnswerRecord Clone() const { return *this; }
};
VELMORA_JSON_RECORD(QuizAnswerRecord, StructureId, GivenAnswer, CorrectAnswer, IsCorrect, QuestionIndex,
                    ElapsedSeconds, AnsweredTicks)

// A quiz in progress. Answered counts the answered questions; Position is
// the 0-based index of the question the user was on, kept apart because a
// quiz may be left on a question that was not answered yet.
struct SavedQuiz {
  std::string Id;
  std::string Status{QuizTexts::SavedStatus};
  QuizSettings Settings;
  std::int32_t Answered = 0;
  std::int32_t Correct = 0;
  std::int32_t Score = 0;
  std::int32_t ElapsedSeconds = 0;
  std::int64_t CreatedTicks = 0;
  std::int64_t UpdatedTicks = 0;
  std::vector<QuizAnswerRecord> Answers;
  std::vector<std::string> WrongIds;
  std::int32_t Position = 0;

  SavedQuiz Clone() const { return *this; }
  int GetQuestionCount() const { return static_cast<int>(Settings.QuestionOrder.size()); }
  float GetCorrectPercent() const;
};
VELMORA_JSON_RECORD(SavedQuiz, Id, Status, Settings, Answered, Correct, Score, ElapsedSeconds, CreatedTicks,
                    UpdatedTicks, Answers, WrongIds, Position)

// A finished quiz.
struct QuizResult {
  std::string Id;
  std::string QuizId;
  QuizSubject Subject;
  std::string AnswerMode{QuizTexts::ChoiceMode};
  std::string Language{QuizTexts::DefaultLanguage};
  std::int32_t Correct = 0;
  std::int32_t Total = 0;
  std::int32_t Score = 0;
  std::int32_t ElapsedSeconds = 0;
  std::int64_t StartedTicks = 0;
  std::int64_t FinishedTicks = 0;
  std::vector<QuizAnswerRecord> Answers;
  std::vector<std::string> WrongIds;

  QuizResult Clone() const { return *this; }
  float GetResultPercent() const;
};
VELMORA_JSON_RECORD(QuizResult, Id, QuizId, Subject, AnswerMode, Language, Correct, Total, Score, ElapsedSeconds,
                    StartedTicks, FinishedTicks, Answers, WrongIds)

// What a running session reports: correct answers of all questions.
struct QuizProgress {
  QuizProgress() = default;
  QuizProgress(int solved, int total);
  int Solved = 0;
  int Total = 0;
  float Percent = 0;
};

// Resumes the stored quiz with this id (the home screen's quiz list).
struct SavedQuizArgument {
  explicit SavedQuizArgument(std::string id = {}) : Id(std::move(id)) {}
  std::string Id;
};

// Where the results screen was opened from.
enum class QuizResultsOrigin : std::int32_t { FromQuiz = 0, FromProfile = 1 };

// One finished quiz as the results screen lists it.
struct ResultSummary {
  std::string Title;
  std::string ScoreText;
  std::string PercentText;
  std::string TimeText;
  std::string FeedbackLine;
};

// A percentage of correct answers: correct x 100 / total, 0 without
// questions; a correct count outside 0 .. total counts as the nearer end.
float QuizPercent(int correct, int total);
// A percentage as the quiz screens show it: rounded, halves to even (NaN is 0,
// values beyond int's range its nearer end).
int RoundPercent(float percent);

}  // namespace velmora
