#include "quiz/QuizRecords.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora {

bool QuizSubject::SameSubject(const QuizSubject* a, const QuizSubject* b) {
  if (!a || !b) return false;
  return a->Kind == b->Kind && a->ContentId == b->ContentId && a->ReservedA == b->ReservedA &&
         a->TargetsLabel == b->TargetsLabel && a->ReservedB == b->ReservedB;
}

float QuizPercent(int correct, int total) {
  if (total <= 0) return 0.0f;
  // A stored record may claim more correct answers than questions (or fewer
  // than none): the percentage stays within 0 .. 100.
  correct = std::clamp(correct, 0, total);
  return static_cast<float>(correct) * 100.0f / static_cast<float>(total);
}

int RoundPercent(float percent) {
  if (!std::isfinite(percent)) return 0;
  // Within the range of int, which float's 2^31 is just outside of.
  const float rounded = std::nearbyint(percent);
  if (rounded >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (rounded < -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(rounded);
}

float SavedQuiz::GetCorrectPercent() const { return QuizPercent(Correct, GetQuestionCount()); }

float QuizResult::GetResultPercent() const { return QuizPercent(Correct, Total); }

QuizProgress::QuizProgress(int solved, int total)
    : Solved(solved), Total(total), Percent(QuizPercent(solved, total)) {}

}  // namespace velmora
