#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace velmora {

// What the quiz screen is opened with to start a new quiz: the structures to
// ask about, the model's visibility as it was when the quiz started (handed
// back unchanged when the quiz is replayed), the naming language, an
// optional fixed question set with the structure ids to start from,
// whether the questions keep their given order, and a title for the stored
// quiz (blank: the targets' names).
struct QuizStartOptions {
  std::vector<std::shared_ptr<engine::GameObject>> Targets;
  std::any Snapshot;
  std::string Language;
  std::optional<std::vector<std::shared_ptr<engine::GameObject>>> QuestionSet;
  std::optional<std::vector<std::string>> StartQuestionIds;
  bool KeepOrder = false;
  std::string Title;
};

}  // namespace velmora
