#pragma once

#include <string>
#include <vector>

#include "quiz/QuizRecords.h"
#include "quiz/QuizStep.h"

namespace velmora {

// One running quiz: its questions, the current one, the correct count and
// everything the quiz does to the 3D scene (End undoes it). Calling order:
// Start, optionally Resume, then CurrentStep / CheckAnswer / Next while
// HasNext, and End.
class IQuizSession {
 public:
  virtual ~IQuizSession() = default;
  // 0 before the first question.
  virtual int QuestionNumber() const = 0;
  virtual int Count() const = 0;
  virtual bool HasNext() const = 0;
  // Every answer of the quiz, for typed-answer suggestions.
  virtual std::vector<std::string> AnswerNames() const = 0;
  // The structure ids of the questions in question order.
  virtual std::vector<std::string> QuestionIds() const = 0;
  // Prepares the scene and asks the first question; false without questions.
  virtual bool Start() = 0;
  // Moves to the next question that can be shown; false when there is none
  // (the quiz is over).
  virtual bool Next() = 0;
  // Continues at a 0-based question index with a number already solved.
  virtual bool Resume(int questionIndex, int solvedCount) = 0;
  // Whether the answer is the current step's answer (ordinal); counts it.
  virtual bool CheckAnswer(const std::string& answer) = 0;
  virtual void End() = 0;
  virtual QuizProgress Progress() const = 0;
  virtual const QuizStep& CurrentStep() const = 0;
  // The session kind, for the log.
  virtual std::string TypeName() const = 0;
};

// Sessions that can name their structures in another naming language.
class ISessionLanguage {
 public:
  virtual ~ISessionLanguage() = default;
  virtual void SetNamingLanguage(const std::string& code) = 0;
};

}  // namespace velmora
