#pragma once

#include <memory>

#include "home/QuizStartOptions.h"
#include "quiz/IQuizSession.h"

namespace velmora {

// Turns a quiz request into the session that asks it.
class IQuizSessionFactory {
 public:
  virtual ~IQuizSessionFactory() = default;
  // Null when no question can be found (the reason is logged).
  virtual std::shared_ptr<IQuizSession> Create(const QuizStartOptions& options) = 0;
};

}  // namespace velmora
