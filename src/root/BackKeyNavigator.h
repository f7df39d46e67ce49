#pragma once

#include <memory>
#include <string_view>

#include "app/logging/ILogService.h"
#include "engine/core/Container.h"
#include "engine/core/Event.h"
#include "ui/navigation/INavigationService.h"
#include "ui/screens/ScreenRegistry.h"
#include "ui/status/IStatusPanel.h"

namespace velmora {

// Escape is the back key of every screen: it closes a notice or answers an
// open question with no; otherwise it takes the back step; on a screen with
// nothing to go back to it opens the home screen (on the home screen it does
// nothing), so that no screen keeps the user. The key is read once a frame.
class BackKeyNavigator {
 public:
  static constexpr std::string_view HomeScreenName = "HomeScreenView";

  using Deps = engine::Inject<INavigationService, ScreenRegistry, engine::InjectOptional<IStatusPanel>, ILogService>;
  BackKeyNavigator(std::shared_ptr<INavigationService> navigation, std::shared_ptr<ScreenRegistry> registry,
                   std::shared_ptr<IStatusPanel> status, std::shared_ptr<ILogService> log);
  ~BackKeyNavigator();
  BackKeyNavigator(const BackKeyNavigator&) = delete;
  BackKeyNavigator& operator=(const BackKeyNavigator&) = delete;

  // One press of the back key; true when it changed what is shown.
  bool GoBack();

 private:
  std::shared_ptr<INavigationService> navigation_;
  std::shared_ptr<ScreenRegistry> registry_;
  std::shared_ptr<IStatusPanel> status_;
  std::shared_ptr<ILogService> log_;
  engine::EventToken hook_{};
  bool hooked_ = false;
};

}  // namespace velmora
