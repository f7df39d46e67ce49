/*
 * Builds the position-based lists the loading screen is opened with; an empty std::any holds a
 * place so that later elements keep their index.
 */
#include "home/LoadingScreenArgs.h"

#include <any>

namespace velmora {

ScreenArgs LoadingScreenArgs::OpenSelection(const std::string& contentId) {
  return ScreenArgs{contentId, std::any{}, true, true, false, false, true};
}

ScreenArgs LoadingScreenArgs::OpenQuiz(const std::string& selection, const QuizLaunchArgument& quiz) {
  // Seven elements come first, so the quiz lands at index 7.
  return ScreenArgs{selection, std::any{}, true, true, false, false, true, quiz};
}

ScreenArgs LoadingScreenArgs::ReturnToRegion(const std::string& contentId) {
  return ScreenArgs{contentId, std::any{}, true, true, true, std::any{}, true};
}

ScreenArgs LoadingScreenArgs::OpenWithPayload(const std::string& contentId, const std::string& payload) {
  // Leaves out element 6, so the camera view is not reset.
  return ScreenArgs{contentId, payload};
}

ScreenArgs LoadingScreenArgs::OpenItem(const std::string& itemId) { return ScreenArgs{ItemOpenRequest{itemId}}; }

}  // namespace velmora
