/*
 * Registers three view and presenter pairs, each under the name of its layout.
 */
#include "home/HomeScreens.h"

#include "home/BannerPresenter.h"
#include "home/BannerView.h"
#include "home/HomeScreenPresenter.h"
#include "home/HomeScreenView.h"
#include "home/ItemOpenerPresenter.h"
#include "ui/screens/ShellScreens.h"

namespace velmora {

void HomeScreens::AddScreens(ScreenRegistry& registry) {
  registry.Add(ScreenRegistration::RegisterScreenPair<HomeScreenView, HomeScreenPresenter>(std::string(HomeLayout)));
  registry.Add(ScreenRegistration::RegisterScreenPair<BannerView, BannerPresenter>(std::string(BannerLayout)));
  // The layout name is the shell's own constant, so the loading screen keeps its layout here and
  // gets only another presenter.
  registry.Add(ScreenRegistration::RegisterScreenPair<LoadingScreenView, ItemOpenerPresenter>(
      std::string(ShellScreens::LoadingScreenLayout)));
}

}  // namespace velmora
