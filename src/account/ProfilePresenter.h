#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "account/IAuthService.h"
#include "account/IProfileQuizResults.h"
#include "account/ProfileView.h"
#include "app/config/IAppConfigService.h"
#include "backend/BackendRoutes.h"
#include "backend/IUserStateService.h"
#include "engine/core/Container.h"
#include "engine/web/IOperatingSystem.h"
#include "telemetry/support/ISupportService.h"
#include "ui/localization/ILocalizationService.h"
#include "ui/overlay/ILoadingOverlay.h"
#include "ui/screens/ScreenPresenter.h"
#include "ui/status/IStatusPanel.h"
#include "viewer/facade/ISceneFacade.h"

namespace velmora {

// The profile screen's presenter: it shows the signed-in account (at once
// when the user state holds one, then again after a refresh from the
// backend), leaves for the sign-in screen when there is none, and handles
// the rows: settings, the voice-over tool for staff, quiz results, the two
// information links, support, the copied contact, sign-out and the account
// deletion after a typed confirmation.
class ProfilePresenter : public ScreenPresenter {
 public:
  static constexpr std::string_view kStaffRole = routes::kStaffRole;
  static constexpr std::string_view kContactText = "support@velmora.app";
  static constexpr std::string_view kFirstLinkKey = "terms";
  static constexpr std::string_view kSecondLinkKey = "privacy";
  static constexpr std::string_view kRefreshOverlay = "profile.overlay.refresh";
  static constexpr std::string_view kSignOutOverlay = "profile.overlay.sign_out";
  static constexpr std::string_view kDeleteOverlay = "profile.overlay.delete";
  // The overlay is held at least this long when the profile waits for its
  // first account.
  static constexpr double kMinimumOverlaySeconds = 3.0;

  using Deps = engine::Inject<engine::InjectArg<std::shared_ptr<ProfileView>>, INavigationService, ILogService,
                              IUserStateService, IAuthService, ILoadingOverlay, IStatusPanel,
                              engine::InjectOptional<ILocalizationService>, engine::IOperatingSystem,
                              engine::InjectOptional<IAppConfigService>, ISupportService, ISceneFacade,
                              IProfileQuizResults>;
  ProfilePresenter(std::shared_ptr<ProfileView> view, std::shared_ptr<INavigationService> navigation,
                   std::shared_ptr<ILogService> log, std::shared_ptr<IUserStateService> userState,
                   std::shared_ptr<IAuthService> auth, std::shared_ptr<ILoadingOverlay> overlay,
                   std::shared_ptr<IStatusPanel> status, std::shared_ptr<ILocalizationService> localization,
                   std::shared_ptr<engine::IOperatingSystem> links, std::shared_ptr<IAppConfigService> config,
                   std::shared_ptr<ISupportService> support, std::shared_ptr<ISceneFacade> scene,
                   std::shared_ptr<IProfileQuizResults> quizResults);

  void Open(const ScreenArgs& args) override;
  void Close() override;

  bool IsShown() const { return shown_; }
  const std::string& ExpectedConfirmationText() const { return expected_; }
  static bool HasStaffRole(const std::optional<UserStateAccount>& account);

  engine::Task<void> OpenAsync();
  engine::Task<void> SignOutAsync();
  engine::Task<void> ConfirmDeleteAsync();

 protected:
  void OnDispose() override;

 private:
  std::string LocalizeOr(std::string_view key, std::string_view fallback) const;
  bool TryGetCurrentState(UserState& state);
  bool RenderUserState(const UserState& state);
  void ShowQuizResultCount();
  void LeaveToSignIn();
  void OpenSignInInstead();
  void ReleaseOverlay();
  void HoldOverlay(std::string_view text);
  void OnUserStateChanged(const UserState& state);
  // The configuration's link of that key; without one the user is told it
  // is not configured.
  void OpenLink(std::string_view key);
  void OpenViewer();
  void OpenQuizResults();
  void StartDeletion();
  void Subscribe();

  std::shared_ptr<ProfileView> view_;
  std::shared_ptr<IUserStateService> userState_;
  std::shared_ptr<IAuthService> auth_;
  std::shared_ptr<ILoadingOverlay> overlay_;
  std::shared_ptr<IStatusPanel> status_;
  std::shared_ptr<ILocalizationService> localization_;
  std::shared_ptr<engine::IOperatingSystem> links_;
  std::shared_ptr<IAppConfigService> config_;
  std::shared_ptr<ISupportService> support_;
  std::shared_ptr<ISceneFacade> scene_;
  std::shared_ptr<IProfileQuizResults> quizResults_;

  bool shown_ = false;
  std::optional<LoadingOverlayToken> overlayToken_;
  std::string expected_;
  std::vector<std::pair<engine::Event<>*, engine::EventToken>> viewTokens_;
  engine::EventToken stateToken_;
  // Shared with state-change callbacks that may run on another thread.
  std::shared_ptr<std::atomic<bool>> shownFlag_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace velmora
