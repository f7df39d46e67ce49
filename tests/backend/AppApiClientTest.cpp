#include <gtest/gtest.h>

#include "app/host/Device.h"
#include "backend/AppApiClient.h"
#include "backend/BackendRoutes.h"
#include "backend/CountryLookup.h"
#include "backend/ServerChoice.h"
#include "backend/support/BackendTest.h"
#include "backend/support/SampleRoutes.h"
#include "engine/core/Application.h"
#include "engine/core/CancellationToken.h"

namespace velmora::testing {
namespace {

std::shared_ptr<AppMessage> WithSubject(std::string subject) {
  auto message = std::make_shared<AppMessage>();
  message->Subject = std::move(subject);
  return message;
}

class AppApiClientTest : public BackendTest {
 protected:
  AppApiClientTest() {
    addresses_->PrimaryBaseUrl = addresses_->SecondaryBaseUrl = Server().BaseUrl();
    ServeSampleRoutes(Server(), backend_);
  }

  ApiResult<AppConfig> Config(ConfigRequest request = {}) { return Run(client_->GetRemoteConfigAsync(request)); }
  ApiResult<ApiMessageResponse> Message(std::shared_ptr<AppMessage> message) {
    return Run(client_->SendMessageAsync(std::move(message)));
  }

  sample_backend::SampleBackendState backend_;
  std::shared_ptr<BackendAddresses> addresses_ = std::make_shared<BackendAddresses>();
  std::shared_ptr<ServerChoice> servers_ =
      std::make_shared<ServerChoice>(addresses_, std::make_shared<CountryLookup>(log_, addresses_));
  std::shared_ptr<FixedTokenProvider> tokens_ = std::make_shared<FixedTokenProvider>();
  std::shared_ptr<AppApiClient> client_ = std::make_shared<AppApiClient>(log_, tokens_, servers_);
};

TEST_F(AppApiClientTest, BlankConfigValuesAreFilledAndTheQueryKeepsItsOrder) {
  auto result = Config();
  ASSERT_TRUE(result.IsSuccess()) << result.Error();
  const auto request = Server().LastRequest();
  EXPECT_EQ(request.path, routes::kAppConfigPath);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"lang", "ru"}, {"platform", "linux"}, {"version", engine::Application::Version()},
      {"device_id", device::GetDeviceId()}};
  EXPECT_EQ(request.query, expected);
  EXPECT_EQ(result.Value().Document["lang"], "ru");

  Config({"  en gb ", " web ", " 2.5 ", " dev&1 "});
  EXPECT_TRUE(Server().LastRequest().target.ends_with("?lang=en+gb&platform=web&version=2.5&device_id=dev%261"))
      << Server().LastRequest().target;
}

TEST_F(AppApiClientTest, ConfigFailuresEndInTheirKinds) {
  struct Case {
    const char* name;
    ScriptedReply reply;
    std::int64_t status;
    ApiErrorKind kind;
  };
  const std::vector<Case> cases = {
      {"empty answer", ScriptedReply::Json(""), 200, ApiErrorKind::Exception},
      {"JSON null", ScriptedReply::Json("null"), 200, ApiErrorKind::Exception},
      {"not JSON", ScriptedReply::Text("<html>portal</html>"), 0, ApiErrorKind::Network},
      {"server error", ScriptedReply::Status(500), 500, ApiErrorKind::Http},
      {"cut off", ScriptedReply::Json(R"({"stories":true})").DropAfter(4), 200, ApiErrorKind::Network},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Server().On("GET", std::string(routes::kAppConfigPath), c.reply);
    auto result = Config();
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ(result.StatusCode(), c.status);
    EXPECT_EQ(result.ErrorKind(), c.kind);
  }
  addresses_->PrimaryBaseUrl = addresses_->SecondaryBaseUrl = LocalHttpServer::RefusedUrl("");
  EXPECT_EQ(Config().ErrorKind(), ApiErrorKind::Network);
}

TEST_F(AppApiClientTest, AMessageIsCompletedInPlaceAndReportsTheFixedText) {
  auto message = std::make_shared<AppMessage>(AppMessage{"story", 0, "", " ", "", "opened"});
  auto result = Message(message);
  ASSERT_TRUE(result.IsSuccess()) << result.Error();
  EXPECT_EQ(result.Value(), (ApiMessageResponse{true, std::string(AppApiClient::kSentText)}));
  EXPECT_EQ(message->Version, 1);
  EXPECT_EQ(message->Platform, "linux");
  EXPECT_EQ(message->DeviceId, device::GetDeviceId());
  const auto stored = backend_.Messages();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0], *message);
  EXPECT_EQ(Server().LastRequest().Header("Content-Type"), "application/json");
}

TEST_F(AppApiClientTest, AMessageWithoutSubjectIsRejectedWithoutARequest) {
  for (auto message : {std::shared_ptr<AppMessage>(), WithSubject(" ")}) {
    auto result = Message(message);
    EXPECT_EQ(result.StatusCode(), 400);
    EXPECT_EQ(result.ErrorKind(), ApiErrorKind::Http);
  }
  EXPECT_EQ(Server().RequestCount(), 0u);
  Server().On("POST", std::string(routes::kAppMessagePath), ScriptedReply::Status(503));
  auto refused = Message(WithSubject("story"));
  EXPECT_EQ(refused.StatusCode(), 503);
  EXPECT_EQ(refused.ErrorKind(), ApiErrorKind::Http);
}

TEST_F(AppApiClientTest, TheBearerGoesOutOnlyWithAUsableToken) {
  Config();
  EXPECT_EQ(Server().LastRequest().Header("Authorization"), "") << "no signed-in user";
  tokens_->token = "access-1";
  Message(WithSubject("story"));
  EXPECT_EQ(Server().LastRequest().Header("Authorization"), "Bearer access-1");
  tokens_->fails = true;
  Config();
  EXPECT_EQ(Server().LastRequest().Header("Authorization"), "") << "a failed refresh sends the request anonymously";
}

TEST_F(AppApiClientTest, CancellationCancelsTheTaskBeforeAndWhileWaiting) {
  engine::CancellationTokenSource before;
  before.Cancel();
  auto early = client_->GetRemoteConfigAsync({}, before.Token());
  EXPECT_TRUE(early.IsCanceled());

  Server().On("POST", std::string(routes::kAppMessagePath),
              ScriptedReply::Status(200).WithDelay(std::chrono::milliseconds(3000)));
  engine::CancellationTokenSource during;
  auto waiting = client_->SendMessageAsync(WithSubject("story"), during.Token());
  ASSERT_TRUE(UntilReal([&] { return Server().RequestCount() == 1; }));
  during.Cancel();
  Frames(1);
  EXPECT_TRUE(waiting.IsCanceled());
  EXPECT_EQ(Server().RequestsTo(routes::kAppConfigPath).size(), 0u);
}

TEST_F(AppApiClientTest, AnAnswerAfterTheTimeOutIsANetworkFailure) {
  EXPECT_EQ(client_->TimeoutSeconds(), 3);
  client_->SetTimeoutSeconds(1);
  Server().On("GET", std::string(routes::kAppConfigPath),
              ScriptedReply::Json("{}").WithDelay(std::chrono::milliseconds(2500)));
  auto result = Config();
  EXPECT_EQ(result.ErrorKind(), ApiErrorKind::Network);
  EXPECT_EQ(result.Error(), "Request timeout");
  EXPECT_EQ(log_->Warnings().size(), 1u);
}

}  // namespace
}  // namespace velmora::testing
