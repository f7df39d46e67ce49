#include "root/ServerServicesInstaller.h"

#include "account/AccountFacade.h"
#include "account/AuthService.h"
#include "account/DesktopImagePicker.h"
#include "account/LocalAccountStore.h"
#include "account/PasswordResetService.h"
#include "account/ProviderTokenExchange.h"
#include "account/QuizProfileResults.h"
#include "account/RegistrationService.h"
#include "account/SessionUserStateService.h"
#include "app/logging/ILogService.h"
#include "app/settings/ISettingsService.h"
#include "backend/ApiHttpClient.h"
#include "backend/AppApiClient.h"
#include "backend/AuthSessionStore.h"
#include "backend/BackendAddresses.h"
#include "backend/BackendApiClient.h"
#include "backend/BannerApiClient.h"
#include "backend/BannerEventClient.h"
#include "backend/CountryCodeService.h"
#include "backend/CountryLookup.h"
#include "backend/LoopbackSignIn.h"
#include "backend/PkceSignIn.h"
#include "backend/ServerChoice.h"
#include "engine/web/XdgOperatingSystem.h"
#include "root/AppConfigService.h"
#include "root/SeenVersionStore.h"
#include "root/StartupRouteDecider.h"
#include "sections/SectionsConfig.h"
#include "ui/links/LinkOpener.h"
#include "ui/localization/ILocalizationService.h"
#include "ui/status/IStatusPanel.h"

namespace velmora {

namespace {

// A browser sign-in at the backend's authorize page, in the user's language.
template <class SignIn>
std::shared_ptr<SignIn> MakeBrowserSignIn(engine::Container& c) {
  auto addresses = c.Resolve<BackendAddresses>();
  auto settings = BrowserSignInSettings::ForBackend(addresses->PrimaryBaseUrl);
  // An authorize page the preferences name is used as it stands.
  if (!addresses->AuthorizeUrl.empty()) settings.authorizeUrl = addresses->AuthorizeUrl;
  std::weak_ptr<ISettingsService> language = c.Resolve<ISettingsService>();
  settings.uiLanguage = [language] {
    auto service = language.lock();
    return service ? service->GetLanguageCode() : std::string();
  };
  // A browser that does not start is told at once, with the address to copy.
  auto opener = std::make_shared<LinkOpener>(c.Resolve<engine::IOperatingSystem>(), c.TryResolve<IStatusPanel>(),
                                             c.TryResolve<ILocalizationService>(), c.Resolve<ILogService>());
  settings.openBrowser = [opener](std::string url) { return opener->OpenLinkAsync(std::move(url)); };
  return std::make_shared<SignIn>(c.Resolve<ILogService>(), c.Resolve<engine::IOperatingSystem>(),
                                  std::move(settings));
}

}  // namespace

void ServerServicesInstaller::InstallBindings() {
  auto& c = container_;
  c.Bind<BackendAddresses>()
      .FromMethod([](engine::Container&) { return std::make_shared<BackendAddresses>(BackendAddresses::FromPreferences()); })
      .AsSingle();
  c.Bind<CountryLookup>().AsSingle();
  c.Bind<IServerChoice>().To<ServerChoice>().AsSingle();
  c.Bind<IApiHttpClient>().To<ApiHttpClient>().AsSingle();
  c.Bind<IBackendApi>().To<BackendApiClient>().AsSingle();
  c.Bind<IAuthTokenProvider>().To<AuthSessionStore>().AsSingle();
  c.Bind<IAppApi>().To<AppApiClient>().AsSingle();
  c.Bind<IRegionService>().To<CountryCodeService>().AsSingle();
  c.Bind<engine::IOperatingSystem>().To<engine::XdgOperatingSystem>().AsSingle();
  // The browser sign-ins sign in where the backend says (the sample backend
  // serves its own authorize page).
  c.Bind<ILoopbackSignIn>().To<LoopbackSignIn>().FromMethod(MakeBrowserSignIn<LoopbackSignIn>).AsSingle();
  c.Bind<IPkceSignIn>().To<PkceSignIn>().FromMethod(MakeBrowserSignIn<PkceSignIn>).AsSingle();
  c.Bind<IBannerApi>().To<BannerApiClient>().AsSingle();
  c.Bind<IBannerEventApi>().To<BannerEventClient>().AsSingle();
  // The configuration hands every document to the sections' configuration,
  // which the story and announcement screens read.
  c.Bind<sections::SectionsConfig>().AsSingle();
  c.Bind<sections::ISectionsConfig>().To<sections::SectionsConfig>().FromResolve();
  c.Bind<IAppConfigService>().To<AppConfigService>().AsSingle();
  c.Bind<IStartRouteDecider>().To<StartupRouteDecider>().AsSingle();
  // Accounts: one authentication service signs in and registers, one local
  // record keeps the pending registration for every flow that reads it.
  c.Bind<IAuthService>().To<AuthService>().AsSingle();
  c.Bind<IAccountRegistrar>().To<AuthService>().AsSingle();
  c.Bind<ILocalAccountStore>().To<LocalAccountStore>().AsSingle();
  c.Bind<IPendingAccountRecord>().To<LocalAccountStore>().AsSingle();
  c.Bind<IProviderTokenExchange>().To<ProviderTokenExchange>().AsSingle();
  c.Bind<IRegistrationService>().To<RegistrationService>().AsSingle();
  c.Bind<IPasswordResetService>().To<PasswordResetService>().AsSingle();
  c.Bind<IAccountFacade>().To<AccountFacade>().AsSingle();
  // The user state the profile, the support reports and the screens follow.
  c.Bind<IUserStateService>().To<SessionUserStateService>().AsSingle();
  c.Bind<sections::IStoriesVersionStore>().To<SeenVersionStore>().AsSingle();
  c.Bind<IProfileQuizResults>().To<QuizProfileResults>().AsSingle();
  // The avatar picture comes from the desktop's file chooser (the profile
  // offers its own where there is none).
  c.Bind<IAvatarImagePicker>().To<DesktopImagePicker>().AsSingle();
}

}  // namespace velmora
