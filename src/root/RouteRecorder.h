#pragma once

#include <memory>
#include <string>

#include "app/logging/ILogService.h"
#include "app/settings/ISettingsService.h"
#include "engine/core/Container.h"
#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "ui/navigation/INavigationService.h"

namespace velmora {

// Keeps the settings' last route and section on the main screen the user has
// open, so that the next start opens it again: after a screen that is a start
// route (the home screen, the catalogue, a section with its id, the viewer,
// search, the profile, sign-in) comes on top of the history, the route and,
// for a section, the section id are set and the settings are saved. Other
// screens (loading, lesson, quiz, dialogs) leave the route as it was. The
// history is looked at once a frame, at its end.
class RouteRecorder {
 public:
  using Deps = engine::Inject<INavigationService, ISettingsService, ILogService>;
  RouteRecorder(std::shared_ptr<INavigationService> navigation, std::shared_ptr<ISettingsService> settings,
                std::shared_ptr<ILogService> log);
  ~RouteRecorder();

  // Looks at the top of the history once; true when it stored a change.
  bool Record();

 private:
  std::shared_ptr<INavigationService> navigation_;
  std::shared_ptr<ISettingsService> settings_;
  std::shared_ptr<ILogService> log_;
  engine::EventToken hook_{};
  bool hooked_ = false;
  const void* lastTop_ = nullptr;
  engine::Task<void> save_;
};

}  // namespace velmora
