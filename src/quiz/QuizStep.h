#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace velmora {

// One asked question: its 1-based number, the quiz's question count, the
// object the camera shows, the answer choices (the answer among up to three
// other names, shuffled) and the one answer that counts as correct.
struct QuizStep {
  int Number = 0;
  int QuestionCount = 0;
  std::shared_ptr<engine::GameObject> Target;
  std::vector<std::string> Options;
  std::string Answer;
};

}  // namespace velmora
