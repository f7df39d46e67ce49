/*
 * Tests the two ways a log reaches support: a report the user sends by pressing a button, and one
 * the account state asks for. The fixture builds SupportReportService from fakes and a local test
 * server with a route for each kind, then inspects the uploads, notices and log lines that result.
 * User reports are limited to one a minute and carry only error lines, without a token; requested
 * reports wait 15 seconds, carry the whole log and need an access token. Fakes, replies and log
 * text can be changed per test, but a replaced fake has to be in place before CreateService, which
 * hands the pointers over.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include "app/logging/FileLogService.h"
#include "backend/BackendRoutes.h"
#include "engine/core/Application.h"
#include "engine/core/Clipboard.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/PreferencesStore.h"
#include "support/RecordingOperatingSystem.h"
#include "support/WebTest.h"
#include "telemetry/support/SupportReportService.h"
#include "telemetry/UtcText.h"
#include "telemetry/support/SupportService.h"
#include "ui/ShellTestSupport.h"

namespace velmora::testing {
namespace {

// Stands in for the account state. Set stores a state and announces it, as a change during use
// would; assigning state directly announces nothing and suits what should hold before the service
// exists.
class FakeUserState final : public IUserStateService {
 public:
  UserState GetState() override { return state; }
  engine::Task<UserState> RefreshStateAsync() override {
    ++refreshes;
    // Nothing completes this task, so a caller that waits for the refresh gets on only through its
    // own time limit.
    if (hangRefresh) return pending.GetTask();
    return Refreshed(refreshed.value_or(state));
  }
  engine::Event<const UserState&>& StateChanged() override { return changed; }

  void Set(UserState next) {
    // The state is stored before the event goes out, so a handler that calls GetState sees the
    // same state it was handed.
    state = std::move(next);
    changed.Invoke(state);
  }
  // RefreshStateAsync returns tasks and is no coroutine itself, so it can pass on either the
  // pending task or this one. Taking the value by copy keeps it alive in the coroutine's frame.
  static engine::Task<UserState> Refreshed(UserState value) { co_return value; }

  UserState state;
  std::optional<UserState> refreshed;
  bool hangRefresh = false;
  engine::TaskCompletionSource<UserState> pending;
  int refreshes = 0;
  engine::Event<const UserState&> changed;
};

// An empty token stands for a user without a session; HasSession and GetAccessTokenAsync both
// follow the one field, so a test clears it to sign the user out.
class FakeTokens final : public IAuthTokenProvider {
 public:
  engine::Event<std::int64_t>& SessionChanged() override { return changed; }
  std::int64_t SessionGeneration() const override { return 1; }
  bool HasSession() const override { return !token.empty(); }
  void SetSession(const AuthSession&) override {}
  engine::Task<std::string> GetAccessTokenAsync() override { co_return token; }
  std::string GetRefreshToken() const override { return {}; }
  void ClearSession() override {}
  std::string token = "access-7";
  engine::Event<std::int64_t> changed;
};

// Sends every path to one base address, here that of the test server, and so leaves region choice
// out of these tests.
class FixedServer final : public IServerChoice {
 public:
  explicit FixedServer(std::string base) : base(std::move(base)) {}
  std::string BuildUrl(std::string_view path) override { return base + std::string(path); }
  std::string GetApiBaseUrl() override { return base; }
  std::string BaseUrl() override { return base; }
  bool IsInPrimaryRegion() override { return true; }
  bool IsBaseUrlPinned() override { return false; }
  engine::Task<void> SelectBaseUrlAsync() override { co_return; }
  std::string base;
};

// The address and name are filled in so that a test can look for them in an uploaded report, where
// they must not appear.
UserState SignedIn(std::string userId, bool logRequested) {
  UserState state;
  state.Account = UserStateAccount{std::move(userId), logRequested, {}};
  state.Email = "anna@example.org";
  state.DisplayName = "Анна";
  return state;
}

// The notices the service shows, with their kind; the last action offered.
class NoticeLog final : public IStatusPanel {
 public:
  void ShowBusy(std::string_view) override {}
  void HideBusy() override {}
  // This overload keeps the text alone and drops the second argument. The one below also stores
  // the action, so that a test can run it as a press would.
  void ShowError(std::string_view text, std::optional<std::string>) override { notices.push_back("error: " + std::string(text)); }
  void ShowError(std::string_view text, StatusAction next) override {
    notices.push_back("error: " + std::string(text));
    action = std::move(next);
  }
  void ShowMessage(std::string_view text) override { notices.push_back("information: " + std::string(text)); }
  void ShowSuccess(std::string_view text) override { notices.push_back("success: " + std::string(text)); }
  void ShowNoConnection() override {}
  void HideStatus() override {}
  engine::Task<bool> ConfirmAsync() override { co_return false; }
  bool TryHidePanel() override { return false; }
  std::vector<std::string> notices;
  std::optional<StatusAction> action;
};

// Sets up a device id, a reachable network and a server that accepts both kinds of report, so a
// test states only what differs. File logging is process-wide state and is reset before and after,
// or one test's log request would leave it on for the next.
class SupportReportServiceTest : public WebTest {
 protected:
  SupportReportServiceTest() {
    FileLogService::ResetProcessState();
    engine::SystemInfo::SetDeviceIdentifierOverride("device-42");
    engine::Application::SetInternetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    Server().On("POST", std::string(routes::kSupportReportPath), ScriptedReply::Status(200));
    Server().On("POST", std::string(routes::kRequestedLogPath), ScriptedReply::Status(200));
  }
  ~SupportReportServiceTest() override { FileLogService::ResetProcessState(); }

  // The fakes are read here, at the call: setting userState_ to null or giving it a signed-in
  // state works only before it. The one frame lets Start run, which the tests rely on before they
  // press or announce anything.
  void CreateService() {
    service_ = engine::GameObject::Create("Support")->AddComponent<SupportReportService>();
    service_->Construct(log_, userState_, tokens_, std::make_shared<FixedServer>(Server().BaseUrl()), os_, status_);
    Frames(1);  // Start
  }
  // Replaces the whole file, so earlier lines are gone. The log is read when a report is built, so
  // this may also be called after the service exists.
  void WriteLog(std::string_view text) {
    ASSERT_TRUE(engine::files::WriteAtomically(FileLogService::GetLogFilePath(), text));
  }
  std::vector<ReceivedRequest> UserReports() { return Server().RequestsTo(routes::kSupportReportPath); }

  // The simulated time now. Waiting for an upload runs frames until the
  // answer arrives, and each moves the clock on (more of them on a slower
  // machine): a test counts its seconds from a time it took, not from the
  // end of a wait.
  double Now() { return Engine().UnscaledTime(); }
  // On to `seconds` after `mark`.
  void SecondsAfter(double mark, double seconds) {
    // Time cannot be turned back: if a wait already ran past the wanted moment, the check fails
    // here with a clear text and not later with a puzzling count.
    ASSERT_LE(Now(), mark + seconds) << "the wait took longer than the test allows";
    Seconds(mark + seconds - Now());
  }
  std::vector<ReceivedRequest> RequestedReports() { return Server().RequestsTo(routes::kRequestedLogPath); }

  std::shared_ptr<RecordingLog> log_ = std::make_shared<RecordingLog>();
  std::shared_ptr<FakeUserState> userState_ = std::make_shared<FakeUserState>();
  std::shared_ptr<FakeTokens> tokens_ = std::make_shared<FakeTokens>();
  std::shared_ptr<RecordingOperatingSystem> os_ = std::make_shared<RecordingOperatingSystem>();
  std::shared_ptr<NoticeLog> status_ = std::make_shared<NoticeLog>();
  std::shared_ptr<SupportReportService> service_;
};

TEST_F(SupportReportServiceTest, LogTailIsCutOnlyPastItsSizeAndFiltersErrorLines) {
  auto path = DataDir() / "tail.log";
  const std::string whole(SupportReportService::kTailBytes, 'a');
  std::ofstream(path, std::ios::binary) << whole;
  EXPECT_EQ(SupportReportService::ReadLogTail(path, false), whole) << "exactly the size: read whole, no header";

  // One byte over the size: X, then kTailBytes - 1 times b, then Z. Dropping X leaves exactly
  // kTailBytes bytes, and the header comes on top of them, not out of them.
  std::ofstream(path, std::ios::binary) << "X" << std::string(SupportReportService::kTailBytes - 1, 'b') << "Z";
  auto cut = SupportReportService::ReadLogTail(path, false);
  const std::string header = "[log cut to its last 512 KB]\n";
  ASSERT_EQ(cut.size(), header.size() + SupportReportService::kTailBytes);
  EXPECT_EQ(cut.substr(0, header.size()), header);
  EXPECT_EQ(cut[header.size()], 'b') << "the first byte is dropped";
  EXPECT_EQ(cut.back(), 'Z');

  // The two bytes are one Cyrillic letter in UTF-8. The cut falls between them, so the tail starts
  // with a lone continuation byte, which is no valid text and is replaced by the three bytes
  // expected here.
  std::ofstream(path, std::ios::binary) << "\xD0\x90" << std::string(SupportReportService::kTailBytes - 1, 'c');
  EXPECT_EQ(SupportReportService::ReadLogTail(path, false).substr(header.size(), 3), "\xEF\xBF\xBD")
      << "a character cut at the start reads as a replacement character";

  // Line ends are mixed and the last line has none. The filter keeps ERROR and CRITICAL, leaves
  // out INFO and WARNING, and ends each kept line with a single line feed.
  std::ofstream(path, std::ios::binary) << "[INFO] fine\r\n[ERROR] disk full\r\n[WARNING] slow\n[CRITICAL] gone";
  EXPECT_EQ(SupportReportService::ReadLogTail(path, true), "[ERROR] disk full\n[CRITICAL] gone\n");
  std::ofstream(path, std::ios::binary) << "[INFO] fine\n";
  EXPECT_EQ(SupportReportService::ReadLogTail(path, true), "");
  // A log that does not exist reads as empty text, the same as one without error lines.
  EXPECT_EQ(SupportReportService::ReadLogTail(DataDir() / "missing.log", false), "");
}

TEST_F(SupportReportServiceTest, UserReportArrivesWithItsSummaryAndTheLogsErrorLines) {
  WriteLog("[INFO] started (App.Run:1) [velmora]\n[ERROR] Сбой «загрузки» (Loader.Load:7) [velmora]\n");
  userState_->state = SignedIn("user-9", false);
  CreateService();
  service_->SendUserReport();
  Await(*service_->LastUserReport());
  auto reports = UserReports();
  ASSERT_EQ(reports.size(), 1u);
  const auto& request = reports[0];
  ASSERT_EQ(request.parts.size(), 2u);
  const auto* summary = request.FindPart(routes::kSupportSummaryField);
  ASSERT_NE(summary, nullptr);
  // The time is taken from the identity the service stored for this report, so the expected text
  // does not depend on when the press was handled.
  EXPECT_EQ(summary->content,
            "user-report platform=LinuxPlayer time=" +
                utc_text::Format(*service_->Identity()->Time, "%Y-%m-%d %H:%M:%S UTC") + " user=user-9");
  const auto* file = request.FindPart(routes::kSupportLogField);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->fileName, FileLogService::kLogFileName);
  EXPECT_EQ(file->contentType, SupportReportService::kLogContentType);
  // The information line is left out, and the Cyrillic text arrives byte for byte.
  EXPECT_EQ(file->content, "[ERROR] Сбой «загрузки» (Loader.Load:7) [velmora]\n");
  EXPECT_TRUE(request.Header(routes::kAuthorizationHeader).empty()) << "the user's report is anonymous";
  EXPECT_EQ(userState_->refreshes, 1);
}

// The minute counts from the press that sent a report, however long its
// upload takes (here the server answers late, as a slow machine does).
TEST_F(SupportReportServiceTest, OneUserReportAMinuteAndNoFilePartWithoutErrors) {
  WriteLog("[INFO] nothing wrong\n");
  // The report is still sent in this state, so the engine's view of the network does not hold back
  // a user's press.
  engine::Application::SetInternetReachabilityOverride(engine::NetworkReachability::NotReachable);
  Server().On("POST", std::string(routes::kSupportReportPath),
              ScriptedReply::Status(200).WithDelay(std::chrono::milliseconds(500)));
  // Without a user state there is no account to name, and the summary identifies the report by its
  // device.
  userState_ = nullptr;
  CreateService();
  // A whole second: the service keeps its times in single precision, which
  // holds whole seconds exactly.
  const double pressed = std::ceil(Now());
  SecondsAfter(0, pressed);
  service_->SendUserReport();
  Await(*service_->LastUserReport());
  // This press comes right after the first upload and the next one at 59 s; both are refused. At
  // exactly 60 s the limit is over and the report goes out, which makes two uploads for four
  // presses.
  service_->SendUserReport();
  SecondsAfter(pressed, 59);
  service_->SendUserReport();
  EXPECT_EQ(log_->At(LevelWords::Info).size(), 2u) << "both refused presses are logged";
  SecondsAfter(pressed, 60);
  service_->SendUserReport();
  Await(*service_->LastUserReport());
  auto reports = UserReports();
  ASSERT_EQ(reports.size(), 2u);
  ASSERT_EQ(reports[0].parts.size(), 1u) << "no error lines: no file part";
  // Finding the text at position 0 checks that the summary starts with it; the time that follows
  // varies and is not compared.
  EXPECT_EQ(reports[0].parts[0].content.rfind("user-report device=device-42 time=", 0), 0u);
  EXPECT_NE(reports[0].parts[0].content.find(" platform=LinuxPlayer"), std::string::npos);
}

// The user learns how their report went; one that could not be sent
// offers the support address to copy.
TEST_F(SupportReportServiceTest, TheUserIsToldWhetherTheReportWasSent) {
  userState_ = nullptr;
  CreateService();
  service_->SendUserReport();
  Await(*service_->LastUserReport());
  // Comes within the minute, so it sends nothing and shows the second notice.
  service_->SendUserReport();
  EXPECT_EQ(status_->notices, (std::vector<std::string>{"success: Thank you! The report was sent to support.",
                                                        "information: A report was sent less than a minute ago."}));

  Server().On("POST", std::string(routes::kSupportReportPath), ScriptedReply::Status(503));
  status_->notices.clear();
  // The minute must be over before the next press, or the notice would be about the limit and not
  // about the server's refusal.
  Seconds(61);
  service_->SendUserReport();
  Await(*service_->LastUserReport());
  EXPECT_EQ(status_->notices,
            (std::vector<std::string>{"error: The report could not be sent. Write to us:\nsupport@velmora.app"}));
  ASSERT_TRUE(status_->action);
  EXPECT_EQ(status_->action->caption, "Copy the address");
  // Emptied first, so the address found afterwards can only have come from the action.
  engine::Clipboard::SetText("");
  status_->action->run();
  EXPECT_EQ(engine::Clipboard::GetText(), SupportReportService::kSupportAddress);
  EXPECT_EQ(status_->notices.back(), "success: The support address was copied.");
}

TEST_F(SupportReportServiceTest, ARefreshOverFifteenSecondsFallsBackToTheCurrentState) {
  userState_->state = SignedIn("user-1", false);
  userState_->hangRefresh = true;
  CreateService();
  service_->SendUserReport();
  // Half a second past the limit for the refresh. The report then names the user from GetState and
  // leaves one warning, and it is sent all the same.
  Seconds(15.5);
  Await(*service_->LastUserReport());
  EXPECT_EQ(service_->Identity()->Id, "user-1");
  EXPECT_EQ(log_->Warnings().size(), 1u);
  ASSERT_EQ(UserReports().size(), 1u);
}

TEST_F(SupportReportServiceTest, ALogRequestUploadsTheWholeReportWithTheTokenOnceThenLogsQuietlyAgain) {
  // The request is made after the service exists, so it arrives through the state event. The order
  // of checks follows it: logging on at once, nothing sent before 15 s, then one upload and
  // logging off.
  CreateService();
  EXPECT_FALSE(FileLogService::IsFileLoggingEnabled());
  userState_->Set(SignedIn("user-5", true));
  EXPECT_TRUE(FileLogService::IsFileLoggingEnabled());
  // A line an older version wrote, with the user's address in a query.
  WriteLog("[INFO] while asked\n[WARNING] HTTP 404 from GET https://api.example/check?email=anna@example.org\n");
  userState_->Set(SignedIn("user-5", true));  // the same request again: still one report
  Seconds(14.9);
  EXPECT_TRUE(RequestedReports().empty()) << "it waits 15 s";
  // The task is taken while the report still waits, so the test can follow this very send to its
  // end. 14.9 + 0.2 = 15.1 s then takes it just past the delay.
  auto task = *service_->LastRequestedReport();
  Seconds(0.2);
  Await(task);
  auto reports = RequestedReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].Header(routes::kAuthorizationHeader), "Bearer access-7");
  ASSERT_EQ(reports[0].parts.size(), 1u);
  const auto& file = reports[0].parts[0];
  EXPECT_EQ(file.name, routes::kSupportLogField);
  EXPECT_EQ(file.fileName.rfind("support-report-2026", 0), 0u);
  EXPECT_NE(file.content.find("Id: user-5\nKind: account\nPlatform: LinuxPlayer\n"),
            std::string::npos);
  // Unlike a user's report, this one holds lines of every level. The query is cut from the address
  // in the log, which removes the e-mail address along with it.
  EXPECT_NE(file.content.find("--- log start ---\n[INFO] while asked\n"
                              "[WARNING] HTTP 404 from GET https://api.example/check?<query>\n"),
            std::string::npos);
  for (auto privateText : {"anna", "Анна"}) EXPECT_EQ(file.content.find(privateText), std::string::npos) << privateText;
  EXPECT_NE(file.content.find("\n--- log end ---\n"), std::string::npos);
  EXPECT_FALSE(FileLogService::IsFileLoggingEnabled());
  EXPECT_TRUE(service_->RequestedSendDone());
  EXPECT_FALSE(service_->RequestedSendRunning());
  // The state still asks for a log, as it may until the server clears the flag. Waiting 16 s,
  // longer than the delay, shows that no second send was started.
  userState_->Set(SignedIn("user-5", true));
  Seconds(16);
  EXPECT_EQ(RequestedReports().size(), 1u) << "served once for this user";
}

TEST_F(SupportReportServiceTest, AWithdrawnOrTokenlessRequestSendsNothing) {
  CreateService();
  userState_->Set(SignedIn("user-5", true));
  Seconds(5);
  userState_->Set(SignedIn("user-5", false));
  EXPECT_FALSE(FileLogService::IsFileLoggingEnabled()) << "withdrawn: file logging is off at once";
  // 5 + 11 = 16 s since the request, so a send that had survived the withdrawal would have
  // happened by now.
  Seconds(11);
  EXPECT_TRUE(RequestedReports().empty());
  EXPECT_FALSE(service_->RequestedSendRunning());

  tokens_->token.clear();
  // A different user makes this a request of its own. Without a token the send ends after the
  // delay with nothing uploaded, and it does not count as served.
  userState_->Set(SignedIn("user-6", true));
  auto task = *service_->LastRequestedReport();
  Seconds(16);
  Await(task);
  EXPECT_TRUE(RequestedReports().empty());
  EXPECT_FALSE(service_->RequestedSendDone()) << "the next request tries again";
}

TEST_F(SupportReportServiceTest, AStateChangeFromAnotherThreadIsHandledOnTheMainThread) {
  CreateService();
  // Joining at once means the handler has finished on the other thread before the first check. The
  // fake's own state is never set, so what takes effect one frame later must be the state the
  // event carried.
  std::thread([&] { userState_->changed.Invoke(SignedIn("user-3", true)); }).join();
  EXPECT_FALSE(FileLogService::IsFileLoggingEnabled()) << "not off the main thread";
  Frames(1);
  EXPECT_TRUE(FileLogService::IsFileLoggingEnabled());
}

TEST_F(SupportReportServiceTest, SupportServiceOpensTheConfiguredPageAndSendsTheUserReport) {
  CreateService();
  SupportService support(service_);
  // No page is configured yet, so this call must open nothing; the list below holds the second
  // call's address alone.
  support.OpenSupportPage();
  engine::PlayerPrefs::SetString(SupportReportService::kSupportPageKey, Server().Url("/help"));
  support.OpenSupportPage();
  EXPECT_EQ(os_->openedUrls, (std::vector<std::string>{Server().Url("/help")})) << "an unset page opens nothing";
  // Goes through the same path as the service's own SendUserReport, so the task to wait for is the
  // service's LastUserReport.
  support.SendSupportReport();
  Await(*service_->LastUserReport());
  EXPECT_EQ(UserReports().size(), 1u);
}

}  // namespace
}  // namespace velmora::testing
