#pragma once

#include "ui/screens/ScreenArgs.h"

namespace velmora {

// What the profile shows and opens of the stored quiz results: their number,
// and the arguments that open the results screen from the profile (the
// newest result's progress, the result itself when there is one, and the
// mark that the profile opened it). The quiz subsystem's results query
// stands behind it.
class IProfileQuizResults {
 public:
  virtual ~IProfileQuizResults() = default;
  virtual int CountResults() = 0;
  virtual ScreenArgs ResultsScreenArguments() = 0;
};

}  // namespace velmora
