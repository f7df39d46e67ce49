/*
 * Passes the opening and closing of the loading screen on to its view.
 */
#include "ui/loading/LoadingScreenPresenter.h"

namespace velmora {

LoadingScreenPresenter::LoadingScreenPresenter(std::shared_ptr<INavigationService> navigation,
                                               std::shared_ptr<LoadingScreenView> view,
                                               std::shared_ptr<ILoadingTips> tips, std::shared_ptr<ILogService> log)
    : ScreenPresenter(std::move(navigation), std::move(log)), view_(std::move(view)), tips_(std::move(tips)) {}

void LoadingScreenPresenter::Open(const ScreenArgs&) {
  // The view can be destroyed while this presenter still holds its pointer, so both methods check
  // that it is alive.
  if (!engine::IsAlive(view_)) return;
  // Tips go in before the view is shown, because showing it picks the first tip at once. Without a
  // tips source the list is emptied.
  view_->SetTips(tips_ ? tips_->GetTips() : std::vector<std::string>{});
  view_->ShowLoadingScreen();
}

void LoadingScreenPresenter::Close() {
  if (engine::IsAlive(view_)) view_->HideLoadingScreen();
}

}  // namespace velmora
