#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "account/BrowserSignInWait.h"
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

// The sign-in screen's presenter: every sign-in runs through the account
// facade, the e-mail one behind the loading overlay, a browser one behind the
// form's waiting card (which the user can cancel); a success clears the
// history and opens the home screen (then the story slides when some are
// unseen), a failure shows a localized message in the view's error label. It
// offers the one browser sign-in that applies to the user's region.
class SignInPresenter : public ScreenPresenter {
 public:
  // The overlay text of the e-mail sign-in (the browser ones wait on the
  // form's card).
  static constexpr std::string_view kEmailOverlay = "account.overlay.email";

  using Deps = engine::Inject<INavigationService, engine::InjectArg<std::shared_ptr<SignInView>>, IAccountFacade,
                              IUserStateService, engine::InjectOptional<ILocalizationService>, ILoadingOverlay,
                              ISupportService, ILogService, engine::InjectOptional<IStoriesGate>,
                              engine::InjectOptional<ScreenRegistry>, engine::InjectOptional<ILoopbackSignIn>,
                              engine::InjectOptional<IPkceSignIn>>;
  SignInPresenter(std::shared_ptr<INavigationService> navigation, std::shared_ptr<SignInView> view,
                  std::shared_ptr<IAccountFacade> account, std::shared_ptr<IUserStateService> userState,
                  std::shared_ptr<ILocalizationService> localization, std::shared_ptr<ILoadingOverlay> overlay,
                  std::shared_ptr<ISupportService> support, std::shared_ptr<ILogService> log,
                  std::shared_ptr<IStoriesGate> stories, std::shared_ptr<ScreenRegistry> registry,
                  std::shared_ptr<ILoopbackSignIn> loopback = nullptr, std::shared_ptr<IPkceSignIn> pkce = nullptr);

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
  // The browser sign-in's failure, unless the user cancelled it.
  bool BrowserCancelled() const { return wait_.Cancelled() || IsDisposed(); }

  std::shared_ptr<SignInView> view_;
  std::shared_ptr<IAccountFacade> account_;
  std::shared_ptr<IUserStateService> userState_;
  std::shared_ptr<ILocalizationService> localization_;
  std::shared_ptr<ILoadingOverlay> overlay_;
  std::shared_ptr<ISupportService> support_;
  std::shared_ptr<IStoriesGate> stories_;
  std::shared_ptr<ScreenRegistry> registry_;
  BrowserSignInWait wait_;
  engine::EventToken tokens_[8];
};

}  // namespace velmora
