/*
 * Starts the whole application scene against a scripted loopback server, or against addresses that
 * refuse connections, and checks which screens, bindings and stored files result. The fixture's
 * constructor prepares preferences and default replies. A test then overrides what it needs, loads
 * the scene and reads the outcome from the launcher, the navigation history and the container.
 * Preferences, the configuration cache and the analytics log are state shared with the
 * application, so they must be set up before the scene loads. Tests with a second start destroy
 * the scene, restart the engine and launch again.
 */
#include "root/FullApplicationScene.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/logging/FileLogService.h"
#include "backend/AuthSessionStore.h"
#include "backend/BackendAddresses.h"
#include "backend/BackendRoutes.h"
#include "backend/CountryCodes.h"
#include "engine/core/Crypto.h"
#include "engine/core/Files.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "root/AppConfigService.h"
#include "root/RouteRecorder.h"
#include "root/StartupOrchestrator.h"
#include "sections/AnnouncementsFlag.h"
#include "support/WebTest.h"
#include "telemetry/AnalyticsEventLog.h"
#include "telemetry/AnalyticsNames.h"
#include "telemetry/AnalyticsSdkBridge.h"
#include "ui/ShellTestSupport.h"
#include "ui/navigation/NavigationService.h"
#include "voice_over/TextToSpeechClient.h"
#include "voice_over/VoiceOverKeyCatalog.h"
#include "root/ContentInstallerStep.h"
#include "root/SceneInstallerStep.h"
#include "viewer/pins/PlacementListComponent.h"
#include "viewer/selection/ISelectionService.h"
#include "viewer/state/ViewerStateService.h"

namespace velmora {
namespace {

using testing::ScriptedReply;

// One story and one announcement in the configuration's blocks.
constexpr std::string_view kStories =
    R"({"stories":{"entries":[{"id":"s1","version":1,"en":{"title":"Story","body":"Body"}}]}})";
constexpr std::string_view kAnnouncements =
    R"({"announcements":{"enabled":true,"entries":[{"id":"a1","en":{"title":"News","text":"Text"}}]}})";
// With show_first the banner is the start screen by itself, even where announcements are
// configured. The banners without this field, further down, come up over the home screen instead.
constexpr std::string_view kBanner = R"({"id":"7","title":"Banner","text":"Text","show_first":true})";
// An update no running version reaches, which every one of them must take.
constexpr std::string_view kMandatoryUpdate = R"({"update":{"version":"999","minimumVersion":"999"}})";

// The full application's scene over the local test backend on loopback (or
// none), launched on the simulated clock.
class FullApplicationTest : public testing::WebTest {
 protected:
  // These are the quiet defaults: an empty configuration and a 204 from the banner route, which
  // means no banner. A test changes one by registering the same method and path again before it
  // launches.
  FullApplicationTest() {
    FileLogService::ResetProcessState();
    Server().On("GET", "/", ScriptedReply::Status(200));
    Server().On("GET", "/api/app/config", ScriptedReply::Json("{}"));
    Server().On("POST", "/banner", ScriptedReply::Status(204));
    // The region is settled, so no lookup leaves the machine.
    engine::PlayerPrefs::SetString(CountryCodes::kCountryCodeKey, "DE");
    for (auto key : BackendAddresses::kLookupUrlKeys) {
      engine::PlayerPrefs::SetString(key, testing::LocalHttpServer::RefusedUrl());
    }
    // The banner has an address key of its own, which UseBackend leaves alone. It points at the
    // local server even in the offline tests, so their check for zero requests covers the banner
    // too.
    engine::PlayerPrefs::SetString(BackendAddresses::kBannerUrlKey, Server().Url("/banner"));
    UseBackend(true);
  }
  // The scene goes first, while the server and engine of the base class still exist, since base
  // classes are destroyed after this body. The log's process-wide state is reset only once the
  // scene is gone.
  ~FullApplicationTest() override {
    scene_.reset();
    FileLogService::ResetProcessState();
  }

  // Both base addresses get the same value, so going offline leaves no second server to fall back
  // on. Call it before the scene is loaded; the constructor has already chosen the online setting.
  void UseBackend(bool online) {
    auto base = online ? Server().BaseUrl() : testing::LocalHttpServer::RefusedUrl("");
    engine::PlayerPrefs::SetString(BackendAddresses::kPrimaryBaseUrlKey, base);
    engine::PlayerPrefs::SetString(BackendAddresses::kSecondaryBaseUrlKey, base);
  }

  // Loads the scene and runs until the launch has ended and a screen other
  // than the loading screen is shown.
  void Launch() {
    scene_ = FullApplicationScene::Load();
    // Two things are waited for, because the launch outcome and the visible screen can change in
    // different frames. The shown name may also be empty before a first screen exists. The 30
    // second limit turns a stuck start into a failure that names the screen it stopped on.
    ASSERT_TRUE(UntilReal(
        [&] {
          auto shown = scene_->ShownScreenName();
          return scene_->Launcher()->Outcome() != LaunchOutcome::Running && !shown.empty() &&
                 shown != "LoadingScreenView";
        },
        30.0))
        << "shown: " << scene_->ShownScreenName();
  }

  // The registration names of the history, bottom first.
  std::vector<std::string> History() {
    std::vector<std::string> names;
    // The entries are read through the concrete service, so this works only while
    // INavigationService is bound to a NavigationService. Tests compare the whole list: a screen
    // opened over the home screen gives two names, a replaced one gives a single name.
    auto navigation = std::dynamic_pointer_cast<NavigationService>(scene_->Container().Resolve<INavigationService>());
    for (const auto& entry : navigation->History()) names.push_back(entry.record.registration->Name());
    return names;
  }

  std::unique_ptr<FullApplicationScene> scene_;
};

TEST_F(FullApplicationTest, TheNormalLaunchOpensTheHomeScreenAndCachesTheConfiguration) {
  Server().On("GET", "/api/app/config", ScriptedReply::Json(R"({"links":{"site":" https://velmora.test "}})"));
  Launch();
  EXPECT_EQ(scene_->Launcher()->Outcome(), LaunchOutcome::Started);
  EXPECT_EQ(History(), std::vector<std::string>{"HomeScreenView"});
  EXPECT_FALSE(Server().RequestsTo("/api/app/config").empty());
  // The lookup ignores case, so SITE finds the key site, and the spaces around the configured
  // value are gone from the result.
  EXPECT_EQ(scene_->Container().Resolve<IAppConfigService>()->GetLink("SITE", "none"), "https://velmora.test");
  auto cached = engine::files::ReadAllText(AppConfigService::CachePath());
  ASSERT_TRUE(cached.has_value());
  EXPECT_NE(cached->find("velmora.test"), std::string::npos);
}

TEST_F(FullApplicationTest, WithoutAServerTheOfflineStartUsesTheBuiltInConfigurationAndRefreshes) {
  UseBackend(false);
  Launch();
  EXPECT_EQ(scene_->Launcher()->Outcome(), LaunchOutcome::StartedOffline);
  // The built-in cards carry an announcement, which a fresh start shows first.
  EXPECT_EQ(History(), std::vector<std::string>{"AnnouncementsView"});
  EXPECT_EQ(Server().RequestCount(), 0u);
  // The backend still refuses connections here, so the refresh is counted without a reply from it.
  // Exactly one is expected after 901 simulated seconds; a second within that time would fail the
  // test.
  Seconds(901.0);
  EXPECT_EQ(scene_->Launcher()->RefreshCount(), 1);
}

TEST_F(FullApplicationTest, AnOfflineStartReadsTheCachedConfiguration) {
  UseBackend(false);
  // An empty but valid cache is not the same as no cache. It is used as it stands and brings no
  // cards, so the home screen opens, whereas the built-in configuration would open the
  // announcements.
  ASSERT_TRUE(engine::files::WriteAtomically(AppConfigService::CachePath(), "{}"));
  Launch();
  EXPECT_EQ(scene_->Launcher()->Outcome(), LaunchOutcome::StartedOffline);
  EXPECT_EQ(History(), std::vector<std::string>{"HomeScreenView"});
}

TEST_F(FullApplicationTest, ACorruptConfigurationCacheIsLoggedAndTheBuiltInOneIsUsed) {
  UseBackend(false);
  ASSERT_TRUE(engine::files::WriteAtomically(AppConfigService::CachePath(), "{not json"));
  Launch();
  EXPECT_EQ(History(), std::vector<std::string>{"AnnouncementsView"});
  EXPECT_TRUE(Console().Contains("The configuration cache cannot be read"));
}

// One row of the table: the configuration reply, the banner reply and the expected history, bottom
// first. An empty banner keeps the fixture's 204. The views must refer to text that outlives the
// test registration, as the constants and literals used here do.
struct FirstScreenCase {
  const char* name;
  std::string_view config;
  std::string_view banner;
  std::vector<std::string> history;
};

class FirstScreenTest : public FullApplicationTest, public ::testing::WithParamInterface<FirstScreenCase> {};

TEST_P(FirstScreenTest, TheConfigurationAndTheBannerChooseTheFirstScreens) {
  const auto& param = GetParam();
  Server().On("GET", "/api/app/config", ScriptedReply::Json(std::string(param.config)));
  if (!param.banner.empty()) Server().On("POST", "/banner", ScriptedReply::Json(std::string(param.banner)));
  Launch();
  EXPECT_EQ(scene_->Launcher()->Outcome(), LaunchOutcome::Started);
  EXPECT_EQ(History(), param.history);
}

// The last function turns each case's name into part of the test name, so names must be unique and
// hold only letters and digits. A new case needs just another row.
INSTANTIATE_TEST_SUITE_P(
    Choices, FirstScreenTest,
    ::testing::Values(FirstScreenCase{"Home", "{}", "", {"HomeScreenView"}},
                      FirstScreenCase{"Announcements", kAnnouncements, "", {"AnnouncementsView"}},
                      FirstScreenCase{"StoriesOverHome", kStories, "", {"HomeScreenView", "StoriesView"}},
                      FirstScreenCase{"BannerFirst", kAnnouncements, kBanner, {"BannerView"}},
                      FirstScreenCase{"MandatoryUpdateFirst", kMandatoryUpdate, "", {"BannerView"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FullApplicationTest, AnnouncementsOnceHiddenGiveWayToTheStories) {
  // The configuration below still enables an announcement, so this flag alone makes the
  // difference. It has to be set before the launch, which is when the first screens are chosen.
  sections::AnnouncementsFlag::HideAnnouncements();
  Server().On("GET", "/api/app/config",
              ScriptedReply::Json(R"({"announcements":{"enabled":true,"entries":[{"id":"a1","en":{"title":"N","text":"T"}}]},)"
                                  R"("stories":{"entries":[{"id":"s1","en":{"title":"S","body":"B"}}]}})"));
  Launch();
  EXPECT_EQ(History(), (std::vector<std::string>{"HomeScreenView", "StoriesView"}));
}

TEST_F(FullApplicationTest, TheScreenLastOpenedIsTheNextStartRoute) {
  Launch();
  scene_->Container().Resolve<INavigationService>()->OpenByName("SearchScreenView");
  Frames(2);
  EXPECT_EQ(scene_->ShownScreenName(), "SearchScreenView");
  // The settings are saved with the route; the next start opens it.
  scene_.reset();
  // The fixture's constructor does not run again, so the second launch relies on the preferences
  // surviving the restart: the server addresses as well as the saved route.
  RestartEngine();
  Launch();
  EXPECT_EQ(History(), std::vector<std::string>{"SearchScreenView"});
}

TEST_F(FullApplicationTest, TheBannerFollowsTheHomeScreenAfterThreeSeconds) {
  Server().On("POST", "/banner", ScriptedReply::Json(R"({"id":"8","title":"Later","text":"T"})"));
  // Launch() is not used because it returns only after the outcome has left Running. This test
  // needs the moment before that, when the home screen is already shown and the banner is still to
  // come.
  scene_ = FullApplicationScene::Load();
  ASSERT_TRUE(UntilReal([&] { return scene_->ShownScreenName() == "HomeScreenView"; }, 30.0));
  EXPECT_EQ(scene_->Launcher()->Outcome(), LaunchOutcome::Running);
  ASSERT_TRUE(UntilReal([&] { return scene_->Launcher()->Outcome() != LaunchOutcome::Running; }, 30.0));
  EXPECT_EQ(History(), (std::vector<std::string>{"HomeScreenView", "BannerView"}));
}

// The analytics calls of the launch: "event:<name>", or the call with the
// profile id ("profile_id:42", "profile_id:null").
std::vector<std::string> AnalyticsUserCalls() {
  // Collected entries are written out first, so the file read below is up to date. A missing file
  // counts as empty and gives an empty list.
  AnalyticsEventLog::WriteCollected();
  std::vector<std::string> calls;
  for (const auto& line : engine::text::Split(engine::files::ReadAllText(AnalyticsEventLog::FilePath()).value_or(""),
                                              "\n")) {
    if (line.empty()) continue;
    auto entry = nlohmann::json::parse(line);
    const std::string call = entry.value("call", "");
    // Of the events only the session start is kept, as plain "session_start"; others are dropped
    // so that they cannot disturb the exact comparison. File order is kept, which lets the tests
    // check that the user is named before the session starts.
    if (call == "event" && entry.value("name", "") == analytics_names::kSessionStartEvent) calls.push_back("session_start");
    if (call == "profile_id") calls.push_back("profile_id:" + (entry["id"].is_null() ? "null" : entry["id"].get<std::string>()));
    if (call == "profile") calls.push_back("profile");
  }
  return calls;
}

TEST_F(FullApplicationTest, TheStartNamesTheAnalyticsUserAndThenTheUsageSessionStarts) {
  // Entries still held in memory are flushed before the file is deleted. In the reverse order they
  // would be written later and appear among this launch's calls.
  AnalyticsEventLog::WriteCollected();
  std::filesystem::remove(AnalyticsEventLog::FilePath());
  AnalyticsSdkBridge::ResetProcessState();
  // Signed out: nobody is named.
  Launch();
  auto orchestrator = scene_->Container().Resolve<StartupOrchestrator>();
  // Naming the analytics user is a task of its own that may outlast the launch, so the log is read
  // only after it has completed.
  ASSERT_TRUE(UntilReal([&] { return orchestrator->AnalyticsUserTask().IsCompleted(); }, 30.0));
  EXPECT_EQ(AnalyticsUserCalls(), (std::vector<std::string>{"profile_id:null", "session_start"}));

  // A session kept from before the restart: its user's record is read and names the user.
  scene_.reset();
  RestartEngine();
  std::filesystem::remove(AnalyticsEventLog::FilePath());
  AnalyticsSdkBridge::ResetProcessState();
  // The token needs an expiry in the future, in whole seconds since the epoch. If the clock reads
  // 1000, the payload becomes {"exp":4600}, one hour on. Header and payload are Base64Url encoded
  // and joined with dots; the last part is only a placeholder text, not a computed signature.
  const auto expiry = std::chrono::duration_cast<std::chrono::seconds>(engine::Time::UtcNow().time_since_epoch()) +
                      std::chrono::hours(1);
  const auto token = engine::crypto::Base64UrlEncode(std::string_view(R"({"alg":"none"})")) + "." +
                     engine::crypto::Base64UrlEncode(R"({"exp":)" + std::to_string(expiry.count()) + "}") + ".sig";
  // A separate store saves the session before the launch, so the application finds it as one left
  // by an earlier run.
  AuthSessionStore(std::make_shared<testing::RecordingLog>(), nullptr).SetSession({token, "refresh", false});
  Server().On("GET", std::string(routes::kProfilePath),
              ScriptedReply::Json(R"({"user_id":"42","email":"ada@example.org","display_name":"Ada"})"));
  Launch();
  orchestrator = scene_->Container().Resolve<StartupOrchestrator>();
  ASSERT_TRUE(UntilReal([&] { return orchestrator->AnalyticsUserTask().IsCompleted(); }, 30.0));
  EXPECT_EQ(AnalyticsUserCalls(), (std::vector<std::string>{"profile_id:42", "profile", "session_start"}));
  EXPECT_EQ(Server().RequestsTo(routes::kProfilePath).size(), 1u);
}

// An update the configuration announces follows the home screen after 3 s,
// in the banner screen, with the configuration's texts.
TEST_F(FullApplicationTest, ADueUpdateIsAnnouncedAfterTheHomeScreen) {
  // Only version is given, without minimumVersion, so the update is optional and the home screen
  // stays beneath it. With both fields, as in kMandatoryUpdate, the banner screen is the only
  // entry.
  Server().On("GET", "/api/app/config",
              ScriptedReply::Json(R"({"update":{"version":"999","en":{"title":"Velmora 999","text":"New"}}})"));
  scene_ = FullApplicationScene::Load();
  ASSERT_TRUE(UntilReal([&] { return scene_->Launcher()->Outcome() != LaunchOutcome::Running; }, 30.0));
  ASSERT_TRUE(UntilReal([&] { return scene_->ShownScreenName() == "BannerView"; }, 30.0));
  EXPECT_EQ(History(), (std::vector<std::string>{"HomeScreenView", "BannerView"}));
}

TEST_F(FullApplicationTest, TheContainerResolvesEveryBinding) {
  scene_ = FullApplicationScene::Load();
  EXPECT_NO_THROW(scene_->Container().ValidateAll());
}

TEST_F(FullApplicationTest, TheVoiceOverToolIsBoundAndOpensByName) {
  Launch();
  auto& container = scene_->Container();
  // Resolving the interface alone would not show which class is bound; the casts pin down the
  // concrete one.
  EXPECT_TRUE(std::dynamic_pointer_cast<TextToSpeechClient>(container.Resolve<ITextToSpeechClient>()));
  EXPECT_TRUE(std::dynamic_pointer_cast<VoiceOverKeyCatalog>(container.Resolve<IVoiceOverKeyCatalog>()));
  EXPECT_TRUE(std::dynamic_pointer_cast<KeyAddressResolver>(container.Resolve<IAssetAddressResolver>()));
  container.Resolve<INavigationService>()->OpenByName("VoiceOverToolView");
  Frames(2);
  EXPECT_EQ(scene_->ShownScreenName(), "VoiceOverToolView");
}

// The viewer's last view is the stand-alone viewer's: the full application
// neither keeps nor reads it, so its views never decide where the
// stand-alone viewer opens.
TEST_F(FullApplicationTest, TheFullApplicationKeepsNoViewerState) {
  Launch();
  auto& container = scene_->Container();
  EXPECT_FALSE(container.HasBinding<IViewerStateStore>());
  EXPECT_FALSE(container.HasBinding<ViewerStateService>());
  // A selection, five seconds of running and a loss of focus give the application something to
  // keep and occasions to keep it. The missing preference key then shows that nothing was written.
  container.Resolve<ISelectionService>()->Select(engine::GameObject::Create("Femur.lt"));
  Seconds(5);
  Engine().SetApplicationFocus(false);
  Frames(2);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(ViewerStateService::kPreferenceKey));
}

// The scene services and the content services are installed as two steps,
// each bound after it ran; the scene step sets both flags and leaves the
// structure information to the scene's placement component.
TEST_F(FullApplicationTest, TheSceneAndContentServicesAreInstalledAsTwoBoundSteps) {
  scene_ = FullApplicationScene::Load();
  auto& container = scene_->Container();
  auto steps = container.ResolveAll<IInstallerStep>();
  // The steps are told apart by position below, scene first and content second, so the order in
  // which they are bound is part of what is checked.
  ASSERT_EQ(steps.size(), 2u);
  auto scene = std::dynamic_pointer_cast<SceneInstallerStep>(steps[0]);
  ASSERT_TRUE(scene);
  EXPECT_TRUE(scene->Settings().UseStructureInfoComponent);
  EXPECT_TRUE(scene->Settings().BindSceneExtras);
  EXPECT_FALSE(scene->Settings().StructureInfoText);
  EXPECT_FLOAT_EQ(scene->Settings().GhostOpacity, 0.2f);
  EXPECT_TRUE(std::dynamic_pointer_cast<ContentInstallerStep>(steps[1]));
  auto pins = std::dynamic_pointer_cast<PlacementListComponent>(container.Resolve<IStructureInfoProvider>());
  ASSERT_TRUE(pins) << "the scene's placement component";
  EXPECT_FALSE(pins->GetInfo("Heart").empty()) << "the built-in pin list";
}

TEST_F(FullApplicationTest, AMissingSceneComponentNamesItsContract) {
  auto root = engine::GameObject::Create("Root without a launcher");
  // The installer gets a model root but no launcher, so the launcher is the component found
  // missing. InstallBindings stands outside the try block: it is expected to pass, and the error
  // to come only when CreateNonLazy resolves the bindings.
  auto installer = root->AddComponent<AppInstaller>();
  installer->modelRoot = engine::GameObject::Create("Model")->GetTransform();
  engine::Container container;
  installer->InstallBindings(container);
  try {
    container.CreateNonLazy();
    FAIL() << "the launcher's binding resolved without a launcher in the scene";
  } catch (const engine::ContainerException& e) {
    EXPECT_NE(std::string(e.what()).find("AppLauncher"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace velmora
