#include "quiz/QuizRecords.h"

#include <cmath>

namespace velmora {

bool QuizSubject::SameSubject(const QuizSubject* a, const QuizSubject* b) {
  if (!a || !b) return false;
  return a->Kind == b->Kind && a->ContentId == b->ContentId && a->ReservedA == b->ReservedA &&
         a->TargetsLabel == b->TargetsLabel && a->ReservedB == b->ReservedB;
}

float QuizPercent(int correct, int total) {
  if (total <= 0) return 0.0f;
  return static_cast<float>(correct) * 100.0f / static_cast<float>(total);
}

int RoundPercent(float percent) {
  if (!std::isfinite(percent)) return 0;
  return static_cast<int>(std::nearbyint(percent));
}

float SavedQuiz::GetCorrectPercent() const { return QuizPercent(Correct, GetQuestionCount()); }

float QuizResult::GetResultPercent() const { return QuizPercent(Correct, Total); }

QuizProgress::QuizProgress(int solved, int total)
    : Solved(solved), Total(total), Percent(QuizPercent(solved, total)) {}

}  // namespace velmora
