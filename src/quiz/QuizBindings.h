#pragma once

#include "engine/core/Container.h"

namespace velmora {

// Binds the quiz's services, each as one instance: the feedback lines, the
// history store (under both of its interfaces), the records service, the
// structure references, the session factory and the home screen's view of
// the stored quizzes. The screens' presenters are built with their views
// when the navigation opens them.
struct QuizBindings {
  static void Install(engine::Container& c);
};

}  // namespace velmora
