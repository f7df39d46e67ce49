#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "account/IAccountFacade.h"
#include "account/IStoriesGate.h"
#include "account/SignInView.h"
#include "backend/IUserStateService.h"
#include "engine/core/Container.h"
#include "telemetry/support/ISupportService.h"
#include "ui/localization/ILocalizationService.h"
#include "ui/overlay/ILoadingOverlay.h"
#include "ui/screens/ScreenPresenter.h"
#include "ui/screens/ScreenRegistry.h"

namespace velmora {

// The sign-in screen's presenter: every sign-in runs behind the loading
// overlay through the account facade; a success clears the history and
// opens the home screen (then the story slides when some are unseen), a
// failure shows a localized message in the view's error label.
class SignInPresenter : public ScreenPresenter {
 public:
  // Overlay texts, one per sign-in kind.
  static constexpr std::string_view kEmailOverlay = "account.overlay.email";
  static constexpr std::string_view kBrowserOverlay = "account.overlay.browser";
  static constexpr std::string_view kPkceOverlay = "account.overlay.pkce";

  using Deps = engine::Inject<INavigationService, engine::InjectArg<std::shared_ptr<SignInView>>, IAccountFacade,
                              IUserStateService, engine::InjectOptional<ILocalizationService>, ILoadingOverlay,
                              ISupportService, ILogService, engine::InjectOptional<IStoriesGate>,
                              engine::InjectOptional<ScreenRegistry>>;
  SignInPresenter(std::shared_ptr<INavigationService> navigation, std::shared_ptr<SignInView> view,
                  std::shared_ptr<IAccountFacade> account, std::shared_ptr<IUserStateService> userState,
                  std::shared_ptr<ILocalizationService> localization, std::shared_ptr<ILoadingOverlay> overlay,
                  std::shared_ptr<ISupportService> support, std::shared_ptr<ILogService> log,
                  std::shared_ptr<IStoriesGate> stories, std::shared_ptr<ScreenRegistry> registry);

  void Open(const ScreenArgs& args) override;
  void Close() override;

  // The message of a refused sign-in, and of a failure that escaped.
  std::string FailureText(SignInFailureKind kind) const;
  std::string ExceptionText(const std::exception& exception) const;

  engine::Task<void> OnEmailSignIn(std::string email, std::string password);
  engine::Task<void> OnBrowserSignIn();
  engine::Task<void> OnPkceSignIn();

 protected:
  void OnDispose() override;

 private:
  std::string Localize(std::string_view key, std::string_view fallback) const;
  std::string LocalizeIn(std::string_view table, std::string_view key, std::string_view fallback) const;
  bool AlreadySignedIn() const;
  void OpenHome();
  engine::Task<void> RouteAfterSignIn();
  void ShowException(const std::exception& exception);

  std::shared_ptr<SignInView> view_;
  std::shared_ptr<IAccountFacade> account_;
  std::shared_ptr<IUserStateService> userState_;
  std::shared_ptr<ILocalizationService> localization_;
  std::shared_ptr<ILoadingOverlay> overlay_;
  std::shared_ptr<ISupportService> support_;
  std::shared_ptr<IStoriesGate> stories_;
  std::shared_ptr<ScreenRegistry> registry_;
  engine::EventToken tokens_[7];
};

}  // namespace velmora
