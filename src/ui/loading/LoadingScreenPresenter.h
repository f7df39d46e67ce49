#pragma once

#include <memory>

#include "engine/core/Container.h"
#include "ui/loading/ILoadingTips.h"
#include "ui/loading/LoadingScreenView.h"
#include "ui/screens/ScreenPresenter.h"

namespace velmora {

// The loading screen's presenter until the home screen's item opener drives
// it from the scene load: it shows the view with the current tips when the
// screen opens and hides it when it closes.
class LoadingScreenPresenter : public ScreenPresenter {
 public:
  using Deps = engine::Inject<INavigationService, engine::InjectArg<std::shared_ptr<LoadingScreenView>>,
                              engine::InjectOptional<ILoadingTips>, ILogService>;
  LoadingScreenPresenter(std::shared_ptr<INavigationService> navigation, std::shared_ptr<LoadingScreenView> view,
                         std::shared_ptr<ILoadingTips> tips, std::shared_ptr<ILogService> log);

  void Open(const ScreenArgs& args) override;
  void Close() override;

 protected:
  const std::shared_ptr<LoadingScreenView>& View() const { return view_; }

 private:
  std::shared_ptr<LoadingScreenView> view_;
  std::shared_ptr<ILoadingTips> tips_;
};

}  // namespace velmora
