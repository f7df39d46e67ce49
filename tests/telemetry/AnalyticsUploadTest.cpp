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
  ~AnalyticsUploadTest() override { AnalyticsSdkBridge::ResetProcessState(); }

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

  engine::PlayerPrefs::SetString(AnalyticsEventLog::kUploadUrlKey, Server().Url("/events"));
  service.ReportUiAction("one");
  service.ReportToolAction("isolate", "Femur");
  service.ReportLessonCompleted("L1", "Heart", "end", 3);  // flushes
  ASSERT_TRUE(UntilReal([&] { return Server().RequestCount() == 1; }));
  service.ReportSessionSummary(1, 0, 0, 0, 0);
  ASSERT_TRUE(UntilReal([&] { return Server().RequestCount() == 2; }));
  AnalyticsSdkBridge::FlushEvents();  // nothing new: no request
  Frames(5);
  EXPECT_EQ(Server().RequestCount(), 2u);
  EXPECT_EQ(UploadedCalls(), (std::vector<std::string>{"event:ui", "event:tool", "event:lesson_complete",
                                                       "event:session_summary"}));
}

TEST_F(AnalyticsUploadTest, AFailedUploadIsAWarningAndTheLinesStayInTheFile) {
  engine::PlayerPrefs::SetString(AnalyticsEventLog::kUploadUrlKey, LocalHttpServer::RefusedUrl("/events"));
  AnalyticsService service(nullptr);
  service.ReportSignIn("email");
  ASSERT_TRUE(UntilReal([&] { return !Console().Warnings().empty(); }));
  EXPECT_NE(Console().Warnings()[0].find("Analytics events not uploaded"), std::string::npos);
  EXPECT_NE(engine::files::ReadAllText(AnalyticsEventLog::FilePath())->find("\"sign_in\""), std::string::npos);
}

}  // namespace
}  // namespace velmora::testing
