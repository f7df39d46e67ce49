/*
 * Checks the two ways out of the event log: uploads to a configured address and a local file that
 * is moved aside at a size limit. Upload tests use a server in the same process and run frames
 * until a request or warning arrives, while file tests append lines directly and inspect the disk.
 * Lines pending for upload and lines collected for the file are tracked separately, so a failed
 * upload does not hold back the file. This state belongs to the process, and both fixtures reset
 * the bridge before and after each test.
 */
#include <gtest/gtest.h>

#include "engine/core/PreferencesStore.h"
#include "engine/core/Files.h"
#include "engine/core/Text.h"
#include "support/WebTest.h"
#include "telemetry/AnalyticsEventLog.h"
#include "telemetry/AnalyticsSdkBridge.h"
#include "telemetry/AnalyticsService.h"

namespace velmora::testing {
namespace {

class AnalyticsUploadTest : public WebTest {
 protected:
  AnalyticsUploadTest() { AnalyticsSdkBridge::ResetProcessState(); }
  // Runs before the base class takes down the server and the engine fixture, so the reset happens
  // while both still exist.
  ~AnalyticsUploadTest() override { AnalyticsSdkBridge::ResetProcessState(); }

  // Flattens the bodies of all logged /events requests, in order of arrival, into one label a
  // line: "event:ui" for an event, the bare call such as "activate" for the rest. A line uploaded
  // twice is listed twice.
  std::vector<std::string> UploadedCalls() {
    std::vector<std::string> calls;
    for (const auto& request : Server().RequestsTo("/events")) {
      EXPECT_EQ(request.Header("Content-Type"), AnalyticsEventLog::kUploadContentType);
      for (const auto& line : engine::text::Split(request.body, '\n', engine::text::SplitRemoveEmpty)) {
        auto entry = nlohmann::json::parse(line);
        std::string call = entry.at("call");
        if (call == "event") call += ":" + entry.at("name").get<std::string>();
        calls.push_back(call);
      }
    }
    return calls;
  }
};

TEST_F(AnalyticsUploadTest, FlushesPostTheNewLinesOnlyToAConfiguredAddress) {
  Server().On("POST", "/events", ScriptedReply::Status(204));
  AnalyticsService service(nullptr);
  service.ReportUiAction("before");
  service.ReportSignIn("email");  // flushes: no address yet, nothing is sent
  Frames(5);
  EXPECT_EQ(Server().RequestCount(), 0u);

  // Set after the service was built, which shows that the address is looked up when flushing and
  // not at construction.
  engine::PlayerPrefs::SetString(AnalyticsEventLog::kUploadUrlKey, Server().Url("/events"));
  service.ReportUiAction("one");
  service.ReportToolAction("isolate", "Femur");
  service.ReportLessonCompleted("L1", "Heart", "end", 3);  // flushes
  // The server logs a request before answering it, so the client may not have seen the 204 yet
  // when the next flush comes.
  ASSERT_TRUE(UntilReal([&] { return Server().RequestCount() == 1; }));
  service.ReportSessionSummary(1, 0, 0, 0, 0);
  ASSERT_TRUE(UntilReal([&] { return Server().RequestCount() == 2; }));
  AnalyticsSdkBridge::FlushEvents();  // nothing new: no request
  Frames(5);
  EXPECT_EQ(Server().RequestCount(), 2u);
  // The activation, the "before" action and the sign-in are absent: lines flushed without an
  // address are not saved up for a later one.
  EXPECT_EQ(UploadedCalls(), (std::vector<std::string>{"event:ui", "event:tool", "event:lesson_complete",
                                                       "event:session_summary"}));
}

TEST_F(AnalyticsUploadTest, AFailedUploadIsAWarningAndItsLinesGoWithTheNextFlushOnce) {
  // The first upload gets 500; the second, and any after it, gets 204.
  Server().OnSequence("POST", "/events", {ScriptedReply::Status(500), ScriptedReply::Status(204)});
  engine::PlayerPrefs::SetString(AnalyticsEventLog::kUploadUrlKey, Server().Url("/events"));
  AnalyticsService service(nullptr);
  service.ReportUiAction("first");
  service.ReportSignIn("email");  // flushes: the server fails
  // Waits for the warning rather than the request. The request is logged before its answer, so its
  // arrival would not yet prove that the client had handled the failure.
  ASSERT_TRUE(UntilReal([&] { return !Console().Warnings().empty(); }));
  EXPECT_NE(Console().Warnings()[0].find("Analytics events not uploaded"), std::string::npos);
  // The three are the activation, the action and the sign-in.
  EXPECT_EQ(AnalyticsEventLog::PendingLines(), 3u) << "kept for the next flush";
  AnalyticsEventLog::WriteCollected();
  EXPECT_NE(engine::files::ReadAllText(AnalyticsEventLog::FilePath())->find("\"sign_in\""), std::string::npos);

  service.ReportUiAction("second");
  service.ReportSessionSummary(1, 0, 0, 0, 0);  // flushes again
  ASSERT_TRUE(UntilReal([&] { return Server().RequestsTo("/events").size() == 2; }));
  // Gives the client time to take in the 204, which is what clears the pending lines checked at
  // the end.
  Frames(5);
  auto requests = Server().RequestsTo("/events");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].body, requests[1].body.substr(0, requests[0].body.size())) << "the failed lines come first";
  // Both requests are read, so the three failed lines appear twice: three from the first body,
  // then the same three and two new ones from the second.
  EXPECT_EQ(UploadedCalls(), (std::vector<std::string>{"activate", "event:ui", "event:sign_in", "activate", "event:ui",
                                                       "event:sign_in", "event:ui", "event:session_summary"}));
  EXPECT_EQ(AnalyticsEventLog::PendingLines(), 0u);
}

TEST_F(AnalyticsUploadTest, WhatCannotWaitIsDroppedOldestFirstWithAWarning) {
  engine::PlayerPrefs::SetString(AnalyticsEventLog::kUploadUrlKey, LocalHttpServer::RefusedUrl("/events"));
  AnalyticsService service(nullptr);
  const std::string filler(1000, 'x');
  std::size_t appended = 0;
  // Counts the filler alone. The real lines are longer, so at least twice the limit is appended.
  while (appended < 2 * AnalyticsEventLog::kMaxPendingBytes) {
    service.ReportUiAction(filler);
    appended += filler.size();
  }
  EXPECT_LE(AnalyticsEventLog::PendingBytes(), AnalyticsEventLog::kMaxPendingBytes);
  // Each line exceeds 1,000 bytes, so more than half of them cannot be kept. The bound of 900
  // depends on kMaxPendingBytes and must follow if that limit is lowered.
  EXPECT_GT(AnalyticsEventLog::DroppedLines(), 900u);
  EXPECT_TRUE(Console().Warnings().empty()) << "one warning, at the flush, not one a line";
  AnalyticsSdkBridge::FlushEvents();
  ASSERT_EQ(Console().Warnings().size(), 1u);
  EXPECT_NE(Console().Warnings()[0].find("event lines were dropped"), std::string::npos);
}

TEST_F(AnalyticsUploadTest, EventsGoOnlyOverHttpsOrToThisMachine) {
  const std::pair<const char*, bool> addresses[] = {
      {"https://events.example.org/e", true}, {"HTTPS://events.example.org", true},
      {"http://127.0.0.1:8080/events", true}, {"http://localhost/events", true},
      {"http://[::1]:9/e", true},             {"http://events.example.org/e", false},
      {"http://127.0.0.1.example.org/e", false}, {"http://user@evil.example/x", false},
      {"http://evil.example\\@127.0.0.1/e", false}, {"http://LOCALHOST:80/e", true},
      {"ftp://events.example.org", false},    {"", false},
  };
  for (auto [address, allowed] : addresses) {
    EXPECT_EQ(AnalyticsEventLog::IsUploadAddressAllowed(address), allowed) << address;
  }
  engine::PlayerPrefs::SetString(AnalyticsEventLog::kUploadUrlKey, "http://events.example.org/e");
  AnalyticsService service(nullptr);
  service.ReportSignIn("email");
  ASSERT_EQ(Console().Warnings().size(), 1u);
  EXPECT_NE(Console().Warnings()[0].find("only over https"), std::string::npos);
  EXPECT_EQ(Console().Warnings()[0].find("example.org"), std::string::npos) << "the address is not logged";
  // A refused address discards the lines, whereas a failed upload keeps them for another try.
  EXPECT_EQ(AnalyticsEventLog::PendingLines(), 0u);
}

// The event file: written by a worker after the frame, never past its
// size twice over.
class AnalyticsEventFileTest : public EngineTest {
 protected:
  AnalyticsEventFileTest() { AnalyticsSdkBridge::ResetProcessState(); }
  ~AnalyticsEventFileTest() override { AnalyticsSdkBridge::ResetProcessState(); }
  // A missing file reads as empty text, so the test fails on the content it expected.
  std::string FileText(const std::filesystem::path& file) { return engine::files::ReadAllText(file).value_or(""); }
};

TEST_F(AnalyticsEventFileTest, LinesAreWrittenOffTheMainThreadAfterTheFrameAndAtShutdown) {
  AnalyticsEventLog::Append("event", {{"name", "one"}});
  AnalyticsEventLog::Append("event", {{"name", "two"}});
  EXPECT_FALSE(std::filesystem::exists(AnalyticsEventLog::FilePath())) << "no file work during the frame";
  // The end of the frame hands the collected lines to a worker, and SettleWorkers() waits for it
  // before the file is read.
  Frames(1);
  SettleWorkers();
  auto text = FileText(AnalyticsEventLog::FilePath());
  ASSERT_NE(text.find("\"one\""), std::string::npos);
  EXPECT_LT(text.find("\"one\""), text.find("\"two\""));
  EXPECT_EQ(AnalyticsEventLog::CollectedBytes(), 0u);

  AnalyticsEventLog::Append("event", {{"name", "three"}});
  // No frame runs after the append, so the shutdown itself has to write the line.
  RestartEngine();
  EXPECT_NE(FileText(AnalyticsEventLog::FilePath()).find("\"three\""), std::string::npos);
}

TEST_F(AnalyticsEventFileTest, AFullFileIsMovedAsideSoBothStayWithinTheLimit) {
  const std::string filler(500, 'y');
  std::size_t written = 0;
  int frame = 0;
  // Two and a half limits of filler cannot fit into two files, so the file has to be moved aside
  // more than once.
  while (written < 5 * AnalyticsEventLog::kMaxFileBytes / 2) {
    for (int i = 0; i < 100; ++i) AnalyticsEventLog::Append("event", {{"name", filler}, {"n", frame * 100 + i}});
    written += 100 * filler.size();
    ++frame;
    Frames(1);
    SettleWorkers();
  }
  const auto current = std::filesystem::file_size(AnalyticsEventLog::FilePath());
  const auto rotated = std::filesystem::file_size(AnalyticsEventLog::RotatedFilePath());
  EXPECT_LE(current, AnalyticsEventLog::kMaxFileBytes);
  EXPECT_LE(rotated, AnalyticsEventLog::kMaxFileBytes);
  EXPECT_GT(current + rotated, AnalyticsEventLog::kMaxFileBytes) << "the newest lines are kept";
  // The frame counter was already raised, so after 3 frames the last number is 299. The comma
  // keeps 299 from matching 2990.
  const std::string last = "\"n\":" + std::to_string(frame * 100 - 1) + ",";
  EXPECT_NE(FileText(AnalyticsEventLog::FilePath()).find(last), std::string::npos);
}

// One write of more than three files' worth (6,400 lines of 500 bytes and one
// line longer than a file, all collected in one frame) keeps both files within
// the limit and the newest lines in order; a file filled exactly to the limit
// is not moved aside.
TEST_F(AnalyticsEventFileTest, OneLargeBatchStaysWithinTheLimitAndKeepsItsNewestLines) {
  const auto& file = AnalyticsEventLog::FilePath();
  const auto& rotated = AnalyticsEventLog::RotatedFilePath();
  const std::string filler(500, 'y');
  auto append = [&](int n) { AnalyticsEventLog::Append("event", {{"name", filler}, {"n", n}}); };
  append(10000);
  AnalyticsEventLog::WriteCollected();
  // Measures one line with a five-digit number; the two appended after the refill have the same
  // length.
  const auto lineBytes = std::filesystem::file_size(file);
  // Leaves room for exactly two lines. With a limit of 1000 and lines of 100, 799 characters and a
  // line end make 800, and two lines reach 1000.
  ASSERT_TRUE(engine::files::WriteAtomically(
      file, std::string(AnalyticsEventLog::kMaxFileBytes - 2 * lineBytes - 1, 'x') + "\n"));
  append(10001);
  append(10002);
  AnalyticsEventLog::WriteCollected();
  EXPECT_EQ(std::filesystem::file_size(file), AnalyticsEventLog::kMaxFileBytes) << "filled to the limit";
  EXPECT_FALSE(std::filesystem::exists(rotated));

  for (int n = 0; n < 6400; ++n) {
    append(n);
    if (n == 5000) AnalyticsEventLog::Append("event", {{"name", std::string(3 * AnalyticsEventLog::kMaxFileBytes / 2, 'z')}});
  }
  Frames(1);
  SettleWorkers();
  EXPECT_LE(std::filesystem::file_size(file), AnalyticsEventLog::kMaxFileBytes);
  EXPECT_LE(std::filesystem::file_size(rotated), AnalyticsEventLog::kMaxFileBytes);
  std::vector<int> numbers;
  // The rotated file holds the older lines, so it is read first to get the numbers in order.
  for (const auto* path : {&rotated, &file}) {
    for (const auto& line : engine::text::Split(FileText(*path), '\n', engine::text::SplitRemoveEmpty)) {
      // A line without a number becomes -1 and breaks the sequence check. The earlier row of x is
      // not JSON and would make the parse throw, so it must have been pushed out.
      numbers.push_back(nlohmann::json::parse(line).value("n", -1));
    }
  }
  // The batch's numbers have at most four digits, so its lines are shorter than the measured one
  // and a full file holds at least this many.
  ASSERT_GE(numbers.size(), AnalyticsEventLog::kMaxFileBytes / lineBytes) << "the file moved aside is full";
  EXPECT_EQ(numbers.back(), 6399);
  for (std::size_t i = 1; i < numbers.size(); ++i) ASSERT_EQ(numbers[i], numbers[i - 1] + 1) << "in order, none lost";
  EXPECT_TRUE(Console().Contains("1 event lines longer than"));
}

}  // namespace
}  // namespace velmora::testing
