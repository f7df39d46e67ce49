/*
 * Looks at the top of the navigation history at each frame's end and saves the settings when the
 * start route or its section has changed. Record drops a top it has already handled, then a screen
 * that is no start route, then values equal to the stored ones, so most frames end at a pointer
 * comparison.
 */
#include "root/RouteRecorder.h"

#include "engine/core/Runtime.h"
#include "root/StartupRouteDecider.h"
#include "ui/navigation/NavigationService.h"

namespace velmora {

RouteRecorder::RouteRecorder(std::shared_ptr<INavigationService> navigation, std::shared_ptr<ISettingsService> settings,
                             std::shared_ptr<ILogService> log)
    : navigation_(std::move(navigation)), settings_(std::move(settings)), log_(std::move(log)) {
  if (engine::Runtime::HasCurrent()) {
    hook_ = engine::Runtime::Current().AddFrameHook(engine::FramePhase::EndOfFrame, [this] { Record(); });
    hooked_ = true;
  }
}

RouteRecorder::~RouteRecorder() {
  if (hooked_ && engine::Runtime::HasCurrent()) {
    engine::Runtime::Current().RemoveFrameHook(engine::FramePhase::EndOfFrame, hook_);
  }
}

bool RouteRecorder::Record() {
  auto navigation = std::dynamic_pointer_cast<NavigationService>(navigation_);
  if (!navigation || navigation->History().empty()) return false;
  const auto& top = navigation->History().back();
  if (top.record.view.get() == lastTop_ || !top.record.registration) return false;
  // Remembered before the route checks, so a screen that is no start route is also examined just
  // once while it stays on top.
  lastTop_ = top.record.view.get();
  const auto& name = top.record.registration->Name();
  auto route = StartupRouteDecider::RouteOfScreen(name);
  // The home route is recorded by the home screen's own name only.
  if (route == StartRoute::Home && name != StartupRouteDecider::ScreenOfRoute(StartRoute::Home)) return false;
  std::string section = settings_->GetLastSection();
  // With "a" stored, a section opened with "b" as its first argument records "b"; without that
  // argument "a" stays.
  if (route == StartRoute::SectionPanel) section = top.args.GetOr<std::string>(0, section);
  if (settings_->GetLastRoute() == name && settings_->GetLastSection() == section) return false;
  settings_->SetLastRoute(name);
  settings_->SetLastSection(section);
  // The member keeps the task of the latest save after this call returns.
  save_ = settings_->SaveSettingsAsync();
  log_->Info("Start route recorded: " + name);
  return true;
}

}  // namespace velmora
