#pragma once

#include <string>

namespace velmora {

// One localized line of encouragement for a quiz score in percent.
class IQuizFeedbackMessages {
 public:
  virtual ~IQuizFeedbackMessages() = default;
  virtual std::string GetMessage(float percent) = 0;
};

}  // namespace velmora
