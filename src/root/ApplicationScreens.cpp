#include "root/ApplicationScreens.h"

#include "main_viewer/MainViewerPresenter.h"
#include "main_viewer/MainViewerView.h"
#include "quiz/QuizHistoryPresenter.h"
#include "quiz/QuizHistoryView.h"
#include "quiz/QuizResultsPresenter.h"
#include "quiz/QuizResultsView.h"
#include "quiz/QuizScreenPresenter.h"
#include "quiz/QuizScreenView.h"
#include "ui/screens/ShellScreens.h"

namespace velmora {

std::shared_ptr<ScreenRegistry> ApplicationScreens::CreateRegistry() {
  auto registry = std::make_shared<ScreenRegistry>();
  // Screen pairs (home, settings, profile and voice-over tool come first,
  // then the loading screen, then the viewer, gallery, quiz, account,
  // section, lesson and story screens).
  registry->Add(ShellScreens::LoadingScreen());
  registry->Add(ScreenRegistration::RegisterScreenPair<MainViewerView, MainViewerPresenter>("MainViewerView"));
  registry->Add(ScreenRegistration::RegisterScreenPair<QuizScreenView, QuizScreenPresenter>("QuizScreenView"));
  registry->Add(ScreenRegistration::RegisterScreenPair<QuizResultsView, QuizResultsPresenter>("QuizResultsView"));
  registry->Add(ScreenRegistration::RegisterScreenPair<QuizHistoryView, QuizHistoryPresenter>("QuizHistoryView"));
  // Stand-alone panels, then route names.
  ShellScreens::AddPanelsAndRoutes(*registry);
  return registry;
}

}  // namespace velmora
