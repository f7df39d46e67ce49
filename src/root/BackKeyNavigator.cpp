/*
 * Turns an Escape press into at most one change of what is shown. A frame hook reads the key and
 * calls GoBack, which tries the status panel, then the back step, then the home screen, and stops
 * at the first that applies. The destructor takes the hook out because its callback holds a bare
 * this pointer.
 */
#include "root/BackKeyNavigator.h"

#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "ui/navigation/NavigationService.h"

namespace velmora {

BackKeyNavigator::BackKeyNavigator(std::shared_ptr<INavigationService> navigation,
                                   std::shared_ptr<ScreenRegistry> registry, std::shared_ptr<IStatusPanel> status,
                                   std::shared_ptr<ILogService> log)
    : navigation_(std::move(navigation)),
      registry_(std::move(registry)),
      status_(std::move(status)),
      log_(std::move(log)) {
  if (engine::Runtime::HasCurrent()) {
    // After the input phase, before the screens' own updates.
    hook_ = engine::Runtime::Current().AddFrameHook(engine::FramePhase::EarlyUpdate, [this] {
      if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) GoBack();
    });
    hooked_ = true;
  }
}

BackKeyNavigator::~BackKeyNavigator() {
  if (hooked_ && engine::Runtime::HasCurrent()) {
    engine::Runtime::Current().RemoveFrameHook(engine::FramePhase::EarlyUpdate, hook_);
  }
}

bool BackKeyNavigator::GoBack() {
  if (status_ && status_->TryHidePanel()) return true;
  if (navigation_->CanGoBack()) {
    navigation_->NavigateBack();
    return true;
  }
  // The history can be read only through the concrete service, so any other implementation of the
  // interface ends here with false.
  auto history = std::dynamic_pointer_cast<NavigationService>(navigation_);
  if (!history || history->History().empty()) return false;
  const auto& top = history->History().back().record;
  // This keeps a press on the home screen from resetting the history just to open the same screen
  // again.
  if (!top.registration || top.registration->Name() == HomeScreenName) return false;
  auto home = registry_->FindByName(HomeScreenName);
  if (!home || !home->ViewType()) return false;
  log_->Info("Back from " + top.registration->Name() + ", which has nothing below: the home screen");
  navigation_->ResetAndOpenScreen(*home->ViewType(), {});
  return true;
}

}  // namespace velmora
