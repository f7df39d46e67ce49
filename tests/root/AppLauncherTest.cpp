/*
 * Drives the app's launch to its outcome against a local HTTP server and scripted doubles. The
 * launcher detects the region, probes the servers, and picks a full start or an offline one; when
 * both fail it waits for a server, tries again or gives up with a notice. Tests choose the path
 * through the addresses, the HTTP replies and the results of the scripted start-ups, then read the
 * outcome, the counters and the log. Both addresses refuse connections unless a test replaces
 * them, so a test has to bring up a server to get an online start.
 */
#include "root/AppLauncher.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "backend/support/BackendDoubles.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "support/CountingOverlay.h"
#include "support/WebTest.h"
#include "ui/ShellTestSupport.h"

namespace velmora {
namespace {

// Start-ups that answer as told and count their calls.
class ScriptedOrchestrator final : public StartupOrchestrator {
 public:
  // The base class gets nothing but null pointers, so a start-up method that the launcher calls
  // has to be overridden here; the inherited one would run without its collaborators.
  ScriptedOrchestrator()
      : StartupOrchestrator(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr) {}
  engine::Task<bool> RunStartupAsync() override {
    ++fullStarts;
    co_return fullResult;
  }
  engine::Task<bool> RunOfflineStartupAsync() override {
    // Counted before the throw, so an attempt that breaks is still visible in the counter.
    ++offlineStarts;
    if (offlineThrows) throw std::runtime_error("offline start broke");
    co_return offlineResult;
  }
  engine::Task<void> OpenFirstScreensAsync() override {
    ++firstScreens;
    co_return;
  }
  engine::Task<void> RefreshRemoteStateAsync() override {
    ++refreshes;
    co_return;
  }
  bool fullResult = true;
  bool offlineResult = true;
  bool offlineThrows = false;
  int fullStarts = 0, offlineStarts = 0, firstScreens = 0, refreshes = 0;
};

// Answers that it is not the primary country whatever code is set, so a test can change the
// detected code without changing which server comes first.
class FixedRegion final : public IRegionService {
 public:
  std::string PrimaryCountryCode() const override { return "RU"; }
  void SetPrimaryCountryCode(std::string_view) override {}
  std::optional<std::string> CountryCode() const override { return code; }
  bool IsPrimaryCountry() const override { return false; }
  engine::Task<void> DetectAsync() override {
    ++detections;
    // Detection is counted before it waits, and a test that resets the source lets later
    // detections pass straight through.
    if (held) co_await held->GetTask();
  }
  engine::Task<void> AskPendingQuestionAsync() override {
    ++questions;
    if (onQuestion) onQuestion();
    co_return;
  }
  std::optional<std::string> code;
  // While set, a detection waits until it is completed.
  std::optional<engine::TaskCompletionSource<void>> held;
  int detections = 0;
  int questions = 0;
  std::function<void()> onQuestion;
};

// The regional server is always the secondary one; SelectBaseUrlAsync is counted.
class SecondaryFirst final : public IServerChoice {
 public:
  // Shares the address object with the fixture instead of copying its values, so an address that a
  // test changes later is used by the next call.
  explicit SecondaryFirst(std::shared_ptr<BackendAddresses> addresses) : addresses_(std::move(addresses)) {}
  std::string BuildUrl(std::string_view path) override { return addresses_->SecondaryBaseUrl + std::string(path); }
  std::string GetApiBaseUrl() override { return addresses_->SecondaryBaseUrl; }
  std::string BaseUrl() override { return addresses_->SecondaryBaseUrl; }
  bool IsInPrimaryRegion() override { return false; }
  bool IsBaseUrlPinned() override { return false; }
  engine::Task<void> SelectBaseUrlAsync() override {
    ++selections;
    co_return;
  }
  int selections = 0;

 private:
  std::shared_ptr<BackendAddresses> addresses_;
};

class AppLauncherTest : public testing::WebTest {
 protected:
  AppLauncherTest() {
    // Refused addresses are still configured ones: probes go out and fail, which differs from
    // having no backend at all.
    addresses_->PrimaryBaseUrl = testing::LocalHttpServer::RefusedUrl("/a");
    addresses_->SecondaryBaseUrl = testing::LocalHttpServer::RefusedUrl("/b");
  }
  // The reachability override is static and outlives the fixture, so it is dropped here even when
  // a test stops early; otherwise the next test would start with it.
  ~AppLauncherTest() override { engine::Application::SetInternetReachabilityOverride(std::nullopt); }

  void ServePrimary() {
    Server().On("GET", "/primary", testing::ScriptedReply::Status(200));
    addresses_->PrimaryBaseUrl = Server().Url("/primary");
  }

  // Starts the launcher as the engine would and runs until the launch ends.
  void Launch(double realSeconds = 20.0) {
    auto object = engine::GameObject::Create("Launcher");
    launcher_ = object->AddComponent<AppLauncher>();
    // The dependencies are handed over right after the component is added and before any frame
    // runs, so the launch finds them in place.
    launcher_->Construct(log_, orchestrator_, overlay_, status_, region_, servers_, addresses_);
    // A failed assertion leaves only this helper, and the calling test goes on to its own checks.
    // The limit is in real seconds because the probes use real sockets.
    ASSERT_TRUE(UntilReal([&] { return launcher_->Outcome() != LaunchOutcome::Running; }, realSeconds));
  }

  std::size_t NoConnectionNotices() const {
    std::size_t count = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& notice : status_->notices) count += notice == testing::RecordingStatusPanel::kNoConnection;
    return count;
  }

  std::shared_ptr<testing::RecordingLog> log_ = std::make_shared<testing::RecordingLog>();
  std::shared_ptr<ScriptedOrchestrator> orchestrator_ = std::make_shared<ScriptedOrchestrator>();
  std::shared_ptr<testing::CountingOverlay> overlay_ = std::make_shared<testing::CountingOverlay>();
  std::shared_ptr<testing::RecordingStatusPanel> status_ = std::make_shared<testing::RecordingStatusPanel>();
  std::shared_ptr<FixedRegion> region_ = std::make_shared<FixedRegion>();
  std::shared_ptr<BackendAddresses> addresses_ = std::make_shared<BackendAddresses>();
  // Must stay declared after the addresses: members are initialised in order of declaration, and
  // this one takes a copy of that pointer.
  std::shared_ptr<SecondaryFirst> servers_ = std::make_shared<SecondaryFirst>(addresses_);
  std::shared_ptr<AppLauncher> launcher_;
};

TEST(AppLauncherStatus, TwoHundredToThreeNinetyNineCountAsReachable) {
  // Takes the values on both sides of each limit: 199 and 200, 399 and 400.
  for (auto [code, reachable] : {std::pair{199L, false}, {200L, true}, {302L, true}, {399L, true}, {400L, false},
                                 {404L, false}, {500L, false}}) {
    EXPECT_EQ(AppLauncher::IsReachableStatus(code), reachable) << code;
  }
}

TEST_F(AppLauncherTest, AnAnsweringServerGetsTheFullStartAfterTheBaseAddressIsChosen) {
  ServePrimary();
  region_->code = "DE";
  Launch();
  EXPECT_EQ(launcher_->Outcome(), LaunchOutcome::Started);
  EXPECT_EQ(orchestrator_->fullStarts, 1);
  EXPECT_EQ(orchestrator_->firstScreens, 1);
  EXPECT_EQ(orchestrator_->offlineStarts, 0);
  EXPECT_EQ(servers_->selections, 1);
  // The region is detected before the first check and again in the attempt.
  EXPECT_EQ(region_->detections, 2);
  // The regional (secondary) server is refused, so the other one answered twice.
  EXPECT_EQ(Server().RequestsTo("/primary").size(), 2u);
  EXPECT_EQ(log_->lines.front().message, "Region: DE");
}

TEST_F(AppLauncherTest, WithOneAddressForBothRegionsTheProbeGoesOutBesideTheRegionsLookups) {
  Server().On("GET", "/both", testing::ScriptedReply::Status(200));
  addresses_->PrimaryBaseUrl = addresses_->SecondaryBaseUrl = Server().Url("/both");
  // Holding the detection open shows the order of events: a request that arrives now cannot have
  // waited for the region.
  region_->held.emplace();
  auto object = engine::GameObject::Create("Launcher");
  launcher_ = object->AddComponent<AppLauncher>();
  launcher_->Construct(log_, orchestrator_, overlay_, status_, region_, servers_, addresses_);
  ASSERT_TRUE(UntilReal([&] { return !Server().RequestsTo("/both").empty(); }));
  EXPECT_EQ(launcher_->Outcome(), LaunchOutcome::Running) << "the region is still being looked up";
  // The result is set before the source is dropped, since the launcher is still waiting on it.
  // Once it is gone, the second detection in the attempt does not wait.
  region_->held->SetResult();
  region_->held.reset();
  ASSERT_TRUE(UntilReal([&] { return launcher_->Outcome() != LaunchOutcome::Running; }));
  EXPECT_EQ(launcher_->Outcome(), LaunchOutcome::Started);
  // The early probe answered for the first check; the attempt probes again.
  EXPECT_EQ(Server().RequestsTo("/both").size(), 2u);
}

TEST_F(AppLauncherTest, TwoAddressesAreProbedOnlyOnceTheRegionIsKnown) {
  ServePrimary();
  region_->held.emplace();
  auto object = engine::GameObject::Create("Launcher");
  launcher_ = object->AddComponent<AppLauncher>();
  launcher_->Construct(log_, orchestrator_, overlay_, status_, region_, servers_, addresses_);
  // Gives a probe sent too early thirty frames to show up while the region is still unknown.
  Engine().RunFrames(30);
  EXPECT_TRUE(Server().RequestsTo("/primary").empty()) << "which server is asked first waits for the region";
  region_->held->SetResult();
  region_->held.reset();
  ASSERT_TRUE(UntilReal([&] { return launcher_->Outcome() != LaunchOutcome::Running; }));
  EXPECT_EQ(launcher_->Outcome(), LaunchOutcome::Started);
}

TEST_F(AppLauncherTest, NoServerStartsOfflineAndRefreshesEvery900Seconds) {
  region_->code.reset();
  Launch();
  EXPECT_EQ(launcher_->Outcome(), LaunchOutcome::StartedOffline);
  EXPECT_EQ(orchestrator_->offlineStarts, 1);
  EXPECT_EQ(orchestrator_->firstScreens, 1);
  EXPECT_EQ(orchestrator_->fullStarts, 0);
  EXPECT_EQ(overlay_->holders, 0);
  EXPECT_EQ(log_->lines.front().message, "Region: not detected");

  // The clock stands at about 899 s, then 900.5 s, just past the first cycle. The later steps of
  // 900 s reach about 1800.5 s and 2700.5 s, so each of them contains exactly one more cycle.
  Seconds(899.0);
  EXPECT_EQ(orchestrator_->refreshes, 0);
  Seconds(1.5);
  EXPECT_EQ(orchestrator_->refreshes, 1);
  // Without internet the cycle passes without a refresh.
  engine::Application::SetInternetReachabilityOverride(engine::NetworkReachability::NotReachable);
  Seconds(900.0);
  EXPECT_EQ(orchestrator_->refreshes, 1);
  engine::Application::SetInternetReachabilityOverride(std::nullopt);
  Seconds(900.0);
  EXPECT_EQ(orchestrator_->refreshes, 2);
}

TEST_F(AppLauncherTest, WithoutABackendItStartsOfflineAtOnceSaysSoOnceAndNeverProbes) {
  *addresses_ = BackendAddresses{};
  Launch();
  EXPECT_EQ(launcher_->Outcome(), LaunchOutcome::StartedOffline);
  EXPECT_EQ(orchestrator_->offlineStarts, 1);
  EXPECT_EQ(orchestrator_->firstScreens, 1);
  EXPECT_EQ(servers_->selections, 0);
  EXPECT_TRUE(status_->notices.empty()) << "no notice, no dialog";
  std::size_t told = 0, probes = 0;
  for (const auto& line : log_->lines) {
    // A position of 0 means that the message begins with the text, so lines that merely contain it
    // are not counted.
    told += line.message.find("No backend server is configured:") == 0;
    probes += line.message.find("Probe of") == 0;
  }
  EXPECT_EQ(told, 1u);
  EXPECT_EQ(probes, 0u);
  // Nothing to refresh against, however long it runs.
  Seconds(1801.0);
  // 1801 s would be long enough for two refresh cycles of 900 s.
  EXPECT_EQ(orchestrator_->refreshes, 0);
}

// The region question waits for the first screen and never holds the start.
TEST_F(AppLauncherTest, TheRegionQuestionComesOnceTheFirstScreensAreOpen) {
  for (bool online : {true, false}) {
    SCOPED_TRACE(online ? "online" : "offline");
    if (online) ServePrimary();
    // Each pass needs fresh counters, and Launch hands whatever the fixture holds at that moment
    // to a new launcher.
    orchestrator_ = std::make_shared<ScriptedOrchestrator>();
    region_ = std::make_shared<FixedRegion>();
    // Starting at -1 tells a question that was never asked from one asked too early, which would
    // leave 0.
    int screensWhenAsked = -1;
    region_->onQuestion = [&] { screensWhenAsked = orchestrator_->firstScreens; };
    Launch();
    // Launch returns as soon as the outcome is known, and the question may come a little later.
    Frames(2);
    EXPECT_EQ(region_->questions, 1);
    EXPECT_EQ(screensWhenAsked, 1);
  }
}

TEST_F(AppLauncherTest, AnOfflineDeviceSendsNoProbe) {
  engine::Application::SetInternetReachabilityOverride(engine::NetworkReachability::NotReachable);
  // The primary server would answer, so the offline start comes from the device's state and not
  // from a failed probe.
  ServePrimary();
  Launch();
  EXPECT_EQ(launcher_->Outcome(), LaunchOutcome::StartedOffline);
  EXPECT_EQ(Server().RequestCount(), 0u);
}

TEST_F(AppLauncherTest, AServerThatComesBackWhileWaitingGetsTheFullStart) {
  // A failed offline start is what sends the launcher into waiting; with a successful one the
  // launch would end as StartedOffline.
  orchestrator_->offlineResult = false;
  // The first check and the attempt's check find both down; waiting probe 1
  // (primary) is down too, probe 2 (secondary) answers.
  Server().OnSequence("GET", "/secondary",
                      {testing::ScriptedReply::Status(503), testing::ScriptedReply::Status(503),
                       testing::ScriptedReply::Status(200)});
  Server().OnSequence("GET", "/primary",
                      {testing::ScriptedReply::Status(503), testing::ScriptedReply::Status(503),
                       testing::ScriptedReply::Status(503)});
  addresses_->PrimaryBaseUrl = Server().Url("/primary");
  addresses_->SecondaryBaseUrl = Server().Url("/secondary");
  // Engine time, not real time: the pause between waiting probes is measured on the engine's
  // clock.
  double before = Engine().Time();
  Launch();
  EXPECT_EQ(launcher_->Outcome(), LaunchOutcome::Started);
  EXPECT_EQ(orchestrator_->offlineStarts, 1);
  EXPECT_EQ(orchestrator_->fullStarts, 1);
  // The first check, then (in the attempt) the check, waiting probes 1 and 2.
  EXPECT_EQ(Server().RequestsTo("/secondary").size(), 3u);
  EXPECT_EQ(Server().RequestsTo("/primary").size(), 3u);
  // Two waiting probes, 2 s apart each.
  EXPECT_GE(Engine().Time() - before, 4.0);
  EXPECT_EQ(NoConnectionNotices(), 1u);
}

TEST_F(AppLauncherTest, AServerThatNeverComesBackEndsAfterThirtyProbesWithTheNotice) {
  orchestrator_->offlineResult = false;
  // Thirty probes 2 s apart make about 60 s of engine time, so this launch gets more real time
  // than the default 20 s.
  Launch(60.0);
  EXPECT_EQ(launcher_->Outcome(), LaunchOutcome::ServerNotBack);
  EXPECT_EQ(orchestrator_->fullStarts, 0);
  std::size_t probes = 0;
  for (const auto& line : log_->lines) probes += line.message.starts_with("Waiting probe ");
  EXPECT_EQ(probes, 30u);
  EXPECT_EQ(log_->Warnings().back().message, "The backend server did not come back");
  EXPECT_GE(NoConnectionNotices(), 1u);
}

TEST_F(AppLauncherTest, FiveFailedAttemptsEndWithTheErrorAndTheNotice) {
  ServePrimary();
  // The server keeps answering while both starts fail, so each attempt leads to the next one
  // instead of to waiting, until the fifth ends the launch.
  orchestrator_->fullResult = false;
  orchestrator_->offlineResult = false;
  Launch(60.0);
  EXPECT_EQ(launcher_->Outcome(), LaunchOutcome::AttemptLimit);
  EXPECT_EQ(orchestrator_->fullStarts, 5);
  std::vector<std::string> warnings;
  for (const auto& line : log_->Warnings()) warnings.push_back(line.message);
  // Exactly five, so the failed attempts are the only source of warnings. The check also has to
  // stop the test here, because front and back need a filled list.
  ASSERT_EQ(warnings.size(), 5u);
  EXPECT_EQ(warnings.front(), "Start attempt 1 of 5 failed");
  EXPECT_EQ(warnings.back(), "Start attempt 5 of 5 failed");
  ASSERT_FALSE(log_->Errors().empty());
  EXPECT_EQ(log_->Errors().back().message, "The start failed 5 times");
  EXPECT_EQ(overlay_->holders, 0);
  EXPECT_EQ(NoConnectionNotices(), 1u);
}

TEST_F(AppLauncherTest, BothStartsFailingWithTheServerGoneShowTheNotice) {
  // Up for the first check and the attempt's wait, then gone.
  Server().OnSequence("GET", "/secondary",
                      {testing::ScriptedReply::Status(200), testing::ScriptedReply::Status(200),
                       testing::ScriptedReply::Status(500)});
  // The primary address still refuses, so the secondary's replies alone decide: 200 for the first
  // check, 200 for the attempt, then 500 once both starts have failed.
  addresses_->SecondaryBaseUrl = Server().Url("/secondary");
  orchestrator_->fullResult = false;
  orchestrator_->offlineResult = false;
  Launch();
  EXPECT_EQ(launcher_->Outcome(), LaunchOutcome::ServerGone);
  // A single full start shows that no second attempt follows when the server is gone, unlike the
  // five made while it still answers.
  EXPECT_EQ(orchestrator_->fullStarts, 1);
  EXPECT_EQ(NoConnectionNotices(), 1u);
}

TEST_F(AppLauncherTest, AnExceptionEndsTheLaunchWithTheErrorAndTheNotice) {
  // Neither address answers, so the launch takes the offline path and reaches the throw.
  orchestrator_->offlineThrows = true;
  Launch();
  EXPECT_EQ(launcher_->Outcome(), LaunchOutcome::Failed);
  EXPECT_EQ(log_->Errors().back().message, "The launch failed: offline start broke");
  // The overlay has to be released on the exception path too, or it would stay over the notice.
  EXPECT_EQ(overlay_->holders, 0);
  EXPECT_EQ(NoConnectionNotices(), 1u);
}

}  // namespace
}  // namespace velmora
