/*
 * Couples one banner view to the services a banner needs: fetching, event reporting, navigation,
 * opening addresses and localization. Open and Close override the entry points of the base
 * presenter, and LoadBanner is the one private step that runs as a task, so it can still be in
 * progress when other members are called. The banner being presented is kept as an optional value
 * that callers can read but not change. Collaborators marked optional in Deps may be absent, so
 * code that uses them has to allow for a null pointer.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backend/BackendRecords.h"
#include "backend/IBannerApi.h"
#include "backend/IBannerEventApi.h"
#include "engine/core/Container.h"
#include "engine/web/IOperatingSystem.h"
#include "ui/localization/ILocalizationService.h"
#include "ui/status/IStatusPanel.h"
#include "home/BannerView.h"
#include "app/analytics/IAnalyticsService.h"
#include "ui/screens/ScreenPresenter.h"

namespace velmora {

// The start-up banner's presenter: shows the banner it was opened with (or
// fetches one), reports what the user does with it to the banner event
// service and leaves it for the home screen, the settings screen or a web
// page. A load started before the screen closed never touches it after.
class BannerPresenter : public ScreenPresenter {
 public:
  // As a prefix this matches both http and https addresses, so one constant covers the two
  // schemes.
  static constexpr std::string_view kLinkPrefix = "http";
  static constexpr std::string_view kSettingsCommand = "app:settings";
  static constexpr std::string_view kShownEvent = "shown";
  static constexpr std::string_view kLinkEvent = "link_clicked";
  static constexpr std::string_view kDismissedEvent = "dismissed";
  static constexpr std::string_view kDefaultCaptionKey = "home.banner.open";
  static constexpr std::string_view kDefaultCaption = "Open";

  using Deps = engine::Inject<INavigationService, engine::InjectArg<std::shared_ptr<BannerView>>, IBannerApi,
                              engine::InjectOptional<engine::IOperatingSystem>,
                              engine::InjectOptional<IAnalyticsService>, engine::InjectOptional<IBannerEventApi>,
                              ILogService, engine::InjectOptional<IStatusPanel>,
                              engine::InjectOptional<ILocalizationService>>;
  // The parameters follow the order of Deps one for one, from navigation to localization. Change
  // both lists together, or the injected services no longer line up with the constructor.
  BannerPresenter(std::shared_ptr<INavigationService> navigation, std::shared_ptr<BannerView> view,
                  std::shared_ptr<IBannerApi> banners, std::shared_ptr<engine::IOperatingSystem> urls,
                  std::shared_ptr<IAnalyticsService> analytics, std::shared_ptr<IBannerEventApi> events,
                  std::shared_ptr<ILogService> log, std::shared_ptr<IStatusPanel> status,
                  std::shared_ptr<ILocalizationService> localization);

  void Open(const ScreenArgs& args) override;
  void Close() override;

  // Returns a reference to the member, so the result changes with the presenter and must not
  // outlive it. It is empty as long as no banner is held.
  const std::optional<BannerResponse>& CurrentBanner() const { return currentBanner_; }

 protected:
  void OnDispose() override;

 private:
  // Takes its own copy of the arguments, because the task may go on after the caller's reference
  // has ended.
  engine::Task<void> LoadBanner(ScreenArgs args);
  void ReportBannerEvent(std::string_view eventName);
  void BannerActionHandler();
  void CloseBanner();
  void ShowActionCaption();

  std::shared_ptr<BannerView> view_;
  std::shared_ptr<IBannerApi> banners_;
  std::shared_ptr<engine::IOperatingSystem> urls_;
  std::shared_ptr<IStatusPanel> status_;
  std::shared_ptr<ILocalizationService> localization_;
  std::shared_ptr<IAnalyticsService> analytics_;
  std::shared_ptr<IBannerEventApi> events_;
  std::optional<BannerResponse> currentBanner_;
  int loadTicket_ = 0;
  bool released_ = false;
  engine::EventToken actionToken_, closeToken_, languageToken_;
};

}  // namespace velmora
