#include "root/StartupOrchestrator.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "root/AppConfigService.h"
#include "sections/SectionsConfig.h"
#include "support/CountingOverlay.h"
#include "support/EngineTest.h"
#include "ui/ShellTestSupport.h"

namespace velmora {
namespace {

using testing::CountingOverlay;
using testing::FakeLocalization;
using testing::RecordingLog;

// The screens opened, by name, with their arguments.
class RecordingNavigation final : public INavigationService {
 public:
  bool CanGoBack() const override { return opened.size() > 1; }
  void OpenScreen(std::type_index, ScreenArgs) override {}
  void OpenScreenByName(std::string_view name, ScreenArgs args) override {
    opened.emplace_back(name);
    arguments.push_back(std::move(args));
  }
  void ResetAndOpenScreen(std::type_index, ScreenArgs) override {}
  void NavigateBack() override {}
  bool LeaveScreen(const ScreenPresenter&) override { return false; }

  std::vector<std::string> opened;
  std::vector<ScreenArgs> arguments;
};

class ReadyLocalization final : public ILocalizationInitializer {
 public:
  engine::Task<void> InitializeLocalizationAsync() override { co_return; }
};

class FixedDecider final : public IStartRouteDecider {
 public:
  engine::Task<StartRouteDecision> DecideAsync(bool) override { co_return decision; }
  StartRouteDecision decision;
};

class CountingBanners final : public IBannerApi {
 public:
  engine::Task<std::optional<BannerResponse>> FetchBannerAsync() override {
    ++fetches;
    co_return banner;
  }
  int fetches = 0;
  std::optional<BannerResponse> banner;
};

class CountingPrefetcher final : public sections::IStoryImagePrefetcher {
 public:
  engine::Task<void> PrefetchAsync(sections::StoriesConfig, std::string language, engine::CancellationToken) override {
    languages.push_back(std::move(language));
    co_return;
  }
  std::vector<std::string> languages;
};

BannerResponse ServiceBanner() {
  BannerResponse banner;
  banner.Id = "7";
  banner.Title = "Service banner";
  return banner;
}

// One unseen story; an update block as the test writes it.
std::string Configuration(std::string_view update) {
  std::string document = R"({"stories":{"entries":[{"id":"s1","version":1,"en":{"title":"Story","body":"Body"}}]})";
  if (!update.empty()) document += R"(,"update":)" + std::string(update);
  return document + "}";
}

// The start-up steps over the real configuration service (fed from its cache
// file) and settings, with the rest recorded.
class StartupOrchestratorTest : public testing::EngineTest {
 protected:
  StartupOrchestratorTest() { engine::Application::SetVersionOverride("1.4"); }

  std::shared_ptr<StartupOrchestrator> Create(std::string_view configuration) {
    EXPECT_TRUE(engine::files::WriteAtomically(AppConfigService::CachePath(), std::string(configuration)));
    config_ = std::make_shared<AppConfigService>(log_, nullptr, sections_, localization_);
    return std::make_shared<StartupOrchestrator>(log_, navigation_, settings_, std::make_shared<ReadyLocalization>(),
                                                 overlay_, banners_, decider_, nullptr, config_, prefetcher_, sections_,
                                                 nullptr);
  }
  bool Run(engine::Task<bool> task) {
    EXPECT_TRUE(Until([&] { return task.IsCompleted(); }));
    return task.IsCompleted() && task.Result();
  }

  std::shared_ptr<RecordingLog> log_ = std::make_shared<RecordingLog>();
  std::shared_ptr<FakeLocalization> localization_ = std::make_shared<FakeLocalization>();
  std::shared_ptr<RecordingNavigation> navigation_ = std::make_shared<RecordingNavigation>();
  std::shared_ptr<SettingsService> settings_ = std::make_shared<SettingsService>(std::make_shared<SettingsStore>());
  std::shared_ptr<CountingOverlay> overlay_ = std::make_shared<CountingOverlay>();
  std::shared_ptr<CountingBanners> banners_ = std::make_shared<CountingBanners>();
  std::shared_ptr<FixedDecider> decider_ = std::make_shared<FixedDecider>();
  std::shared_ptr<CountingPrefetcher> prefetcher_ = std::make_shared<CountingPrefetcher>();
  std::shared_ptr<sections::SectionsConfig> sections_ = std::make_shared<sections::SectionsConfig>(log_);
  std::shared_ptr<AppConfigService> config_;
};

// The configuration's update block against the running version 1.4: due
// when it offers a newer version, mandatory when its minimum is newer too.
TEST_F(StartupOrchestratorTest, TheConfigurationSaysWhetherAnUpdateIsDueAndWhetherItIsMandatory) {
  struct Case {
    std::string_view update;
    bool due;
    bool mandatory;
  };
  const Case cases[] = {
      {"", false, false},
      {R"({"version":"1.5"})", true, false},
      {R"({"version":"1.4.1","minimumVersion":"1.4"})", true, false},
      {R"({"version":"2","minimumVersion":"1.4.0.1"})", true, true},
      {R"({"version":"1.4"})", false, false},   // the running version
      {R"({"version":"1.3","minimumVersion":"2"})", false, false},  // nothing newer is offered
      {R"({"version":"two"})", false, false},
      {R"({"version":2})", false, false},
      {R"("2")", false, false},
  };
  for (const auto& c : cases) {
    Create(Configuration(c.update));
    config_->LoadConfig();
    auto result = config_->CheckUpdate("1.4");
    EXPECT_EQ(result.UpdateDue, c.due) << c.update;
    EXPECT_EQ(result.Mandatory, c.mandatory) << c.update;
  }
}

// Texts of the user's language, else of the other one, else the
// application's own; the link as the block gives it.
TEST_F(StartupOrchestratorTest, AnUpdatesTextsComeInTheUsersLanguageWithTheApplicationsOwnAsTheLastResort) {
  Create(Configuration(R"({"version":"2","link":" https://velmora.example/get ",
      "en":{"title":"Velmora 2","text":"New"},"ru":{"title":"Velmora 2 ru"}})"));
  config_->LoadConfig();
  localization_->code = "ru";
  auto russian = config_->CheckUpdate("1.4");
  EXPECT_EQ(russian.Title, "Velmora 2 ru");
  EXPECT_EQ(russian.Text, "New") << "the other language's text";
  EXPECT_EQ(russian.Link, "https://velmora.example/get");
  localization_->code = "de";
  EXPECT_EQ(config_->CheckUpdate("1.4").Title, "Velmora 2") << "any other language reads English";

  Create(Configuration(R"({"version":"2"})"));
  config_->LoadConfig();
  localization_->texts["de"][std::string(AppConfigService::kUpdateTitleKey)] = "Update verfügbar";
  auto own = config_->CheckUpdate("1.4");
  EXPECT_EQ(own.Title, "Update verfügbar");
  EXPECT_EQ(own.Text, AppConfigService::kUpdateTextFallback) << "untranslated: the built-in text";
  EXPECT_EQ(own.Link, "");
}

// A due update is the start's banner, built from the configuration; the
// banner service is not asked then. Without a mandatory update it follows
// the start screen after 3 s and can be closed.
TEST_F(StartupOrchestratorTest, ADueUpdateIsTheBannerAfterTheStartScreen) {
  decider_->decision.FetchBanner = true;
  banners_->banner = ServiceBanner();
  auto orchestrator =
      Create(Configuration(R"({"version":"2","link":"https://velmora.example/get","en":{"title":"T","text":"X"}})"));
  ASSERT_TRUE(Run(orchestrator->RunStartupAsync()));
  EXPECT_EQ(banners_->fetches, 0);
  ASSERT_TRUE(orchestrator->Banner());
  const auto& banner = *orchestrator->Banner();
  EXPECT_EQ(banner.Id, StartupOrchestrator::kUpdateBannerId);
  EXPECT_EQ(banner.Title, "T");
  EXPECT_EQ(banner.Text, "X");
  EXPECT_EQ(banner.AppVersion, "1.4");
  EXPECT_FALSE(banner.ShowFirst);
  EXPECT_TRUE(banner.Closable);
  EXPECT_TRUE(banner.HasAction);
  EXPECT_EQ(banner.ActionUrl, "https://velmora.example/get");

  auto screens = orchestrator->OpenFirstScreensAsync();
  EXPECT_EQ(navigation_->opened, std::vector<std::string>{"HomeScreenView"});
  Seconds(3.1);
  ASSERT_TRUE(screens.IsCompleted());
  EXPECT_EQ(navigation_->opened, (std::vector<std::string>{"HomeScreenView", "BannerView"}));
  EXPECT_EQ(navigation_->arguments.back().Get<BannerResponse>(0), banner);
}

// A mandatory update opens first, in place of the start screen, and has no
// close button; without a link it has no action either.
TEST_F(StartupOrchestratorTest, AMandatoryUpdateIsTheFirstScreen) {
  auto orchestrator = Create(Configuration(R"({"version":"2","minimumVersion":"2"})"));
  ASSERT_TRUE(Run(orchestrator->RunStartupAsync()));
  ASSERT_TRUE(orchestrator->Banner());
  EXPECT_TRUE(orchestrator->Banner()->ShowFirst);
  EXPECT_FALSE(orchestrator->Banner()->Closable);
  EXPECT_FALSE(orchestrator->Banner()->HasAction);
  const int releases = overlay_->releases;
  orchestrator->OpenFirstScreensAsync().Forget();
  EXPECT_EQ(navigation_->opened, std::vector<std::string>{"BannerView"});
  EXPECT_EQ(overlay_->releases, releases + 1);
}

// Without an update the banner service's banner stands, as before.
TEST_F(StartupOrchestratorTest, WithoutAnUpdateTheBannerServiceIsAsked) {
  decider_->decision.FetchBanner = true;
  banners_->banner = ServiceBanner();
  auto orchestrator = Create(Configuration(R"({"version":"1.4"})"));
  ASSERT_TRUE(Run(orchestrator->RunStartupAsync()));
  EXPECT_EQ(banners_->fetches, 1);
  ASSERT_TRUE(orchestrator->Banner());
  EXPECT_EQ(orchestrator->Banner()->Id, "7");
}

// The offline start runs the local steps only: with the stories due, an
// update due and the banner wanted, it neither prefetches story pictures nor
// opens the stories first, and shows no banner, where the start against the
// backend does all three.
TEST_F(StartupOrchestratorTest, TheOfflineStartNeitherPrefetchesStoriesNorShowsABanner) {
  decider_->decision.StoriesDue = true;
  decider_->decision.FetchBanner = true;
  banners_->banner = ServiceBanner();
  const auto configuration = Configuration(R"({"version":"2"})");

  auto offline = Create(configuration);
  ASSERT_TRUE(Run(offline->RunOfflineStartupAsync()));
  EXPECT_TRUE(prefetcher_->languages.empty());
  EXPECT_FALSE(offline->StoriesFirst()) << "no stories over the first screen without their pictures";
  EXPECT_FALSE(offline->Banner());
  EXPECT_EQ(banners_->fetches, 0);
  offline->Shutdown();

  auto online = Create(configuration);
  ASSERT_TRUE(Run(online->RunStartupAsync()));
  EXPECT_EQ(prefetcher_->languages.size(), 1u);
  EXPECT_TRUE(online->StoriesFirst());
  EXPECT_TRUE(online->Banner());
  online->Shutdown();
}

}  // namespace
}  // namespace velmora
