/*
 * Binds the backend clients, settings and sign-ins into one container and checks that they resolve
 * and work together. The fixture supplies the log, status panel, localization and HTTP server; the
 * addresses come from preferences. Those preferences have to be written before the addresses are
 * resolved, because the factory bound for them reads the store when it runs.
 */
#include <gtest/gtest.h>

#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "backend/ApiHttpClient.h"
#include "backend/AppApiClient.h"
#include "backend/AuthSessionStore.h"
#include "backend/BackendApiClient.h"
#include "backend/LoopbackSignIn.h"
#include "backend/PkceSignIn.h"
#include "backend/BannerApiClient.h"
#include "backend/BannerEventClient.h"
#include "backend/CountryCodeService.h"
#include "backend/CountryLookup.h"
#include "backend/ServerChoice.h"
#include "backend/support/BackendTest.h"
#include "engine/core/Application.h"
#include "engine/core/PreferencesStore.h"
#include "support/RecordingOperatingSystem.h"

namespace velmora::testing {
namespace {

class BackendBindingsTest : public BackendTest {};

TEST_F(BackendBindingsTest, TheContainerBuildsEveryServiceOverTheConfiguredAddresses) {
  // One usable address with a slash too many, one blank, and one without a scheme: the
  // expectations below show what becomes of each.
  engine::PlayerPrefs::SetString(BackendAddresses::kSecondaryBaseUrlKey, Server().BaseUrl() + "/");
  engine::PlayerPrefs::SetString(BackendAddresses::kBannerUrlKey, " ");
  engine::PlayerPrefs::SetString(BackendAddresses::kBannerEventUrlKey, "banners.example/event");

  engine::Container c;
  c.Bind<ILogService>().FromInstance(std::static_pointer_cast<ILogService>(log_));
  c.Bind<IStatusPanel>().FromInstance(std::static_pointer_cast<IStatusPanel>(status_));
  c.Bind<ILocalizationService>().FromInstance(std::static_pointer_cast<ILocalizationService>(localization_));
  c.Bind<ISettingsStore>().To<SettingsStore>().AsSingle();
  c.Bind<ISettingsService>().To<SettingsService>().AsSingle();
  // Bound through a factory because the values come from the preferences, not from injected
  // services.
  c.Bind<BackendAddresses>().FromMethod(
      [](engine::Container&) { return std::make_shared<BackendAddresses>(BackendAddresses::FromPreferences()); });
  c.Bind<CountryLookup>().AsSingle();
  c.Bind<IRegionService>().To<CountryCodeService>().AsSingle();
  c.Bind<IServerChoice>().To<ServerChoice>().AsSingle();
  c.Bind<IApiHttpClient>().To<ApiHttpClient>().AsSingle();
  c.Bind<IAppApi>().To<AppApiClient>().AsSingle();
  c.Bind<IBannerApi>().To<BannerApiClient>().AsSingle();
  c.Bind<IBannerEventApi>().To<BannerEventClient>().AsSingle();
  c.Bind<IBackendApi>().To<BackendApiClient>().AsSingle();
  c.Bind<IAuthTokenProvider>().To<AuthSessionStore>().AsSingle();
  // A recording desktop takes the place of the real one, so that resolving or using a sign-in here
  // opens no browser.
  c.Bind<engine::IOperatingSystem>().FromInstance(
      std::static_pointer_cast<engine::IOperatingSystem>(std::make_shared<RecordingOperatingSystem>()));
  c.Bind<ILoopbackSignIn>().To<LoopbackSignIn>().AsSingle();
  c.Bind<IPkceSignIn>().To<PkceSignIn>().AsSingle();

  auto addresses = c.Resolve<BackendAddresses>();
  EXPECT_EQ(addresses->SecondaryBaseUrl, Server().BaseUrl()) << "the trailing slash is dropped";
  EXPECT_EQ(addresses->BannerUrl, "") << "a blank preference leaves the address unset";
  EXPECT_EQ(addresses->BannerEventUrl, "") << "not an http(s) address";
  EXPECT_EQ(addresses->PrimaryBaseUrl, Server().BaseUrl()) << "one set server serves both regions";
  EXPECT_EQ(addresses->CountryLookupUrls[0], "");
  EXPECT_EQ(addresses->AuthorizeUrl, "");

  // Pinned before the request, so whatever consults the locale sees de_DE and not the setting of
  // the machine that runs the test.
  engine::CultureInfo::SetLocaleOverride("de_DE.UTF-8");
  Server().On("GET", "/api/app/config", ScriptedReply::Json(R"({"stories":false})"));
  auto config = Run(c.Resolve<IAppApi>()->GetRemoteConfigAsync({}));
  // Stops the test here on a failure, since the next line reads the value.
  ASSERT_TRUE(config.IsSuccess()) << config.Error();
  EXPECT_EQ(config.Value().Document["stories"], false);
  EXPECT_NE(c.Resolve<IRegionService>(), nullptr);
  EXPECT_NE(c.Resolve<IBannerApi>(), nullptr);
  EXPECT_NE(c.Resolve<IBannerEventApi>(), nullptr);
  // Two resolves have to give the same pointer, which is what AsSingle promises.
  EXPECT_EQ(c.Resolve<IApiHttpClient>(), c.Resolve<IApiHttpClient>());
  // Resolving starts no sign-in: there is no session yet, and the redirect address stays empty
  // until a listener has been bound.
  EXPECT_FALSE(c.Resolve<IAuthTokenProvider>()->HasSession());
  EXPECT_EQ(c.Resolve<ILoopbackSignIn>()->RedirectUri(), "");
  EXPECT_NE(c.Resolve<IPkceSignIn>(), nullptr);
}

}  // namespace
}  // namespace velmora::testing
