/*
 * Checks the result wrapper, the JSON form of the records and the typed request call, all without
 * a network. The typed call turns a record into a JSON body, passes it with a decoder to the
 * virtual SendAsync, and returns the value the decoder produced. The client defined here answers
 * without suspending, so its tasks are complete as soon as the call returns.
 */
#include <gtest/gtest.h>

#include "backend/ApiResult.h"
#include "backend/AuthSession.h"
#include "backend/BackendRecords.h"
#include "backend/IApiHttpClient.h"
#include "backend/IAuthTokenProvider.h"
#include "backend/IRegionService.h"
#include "backend/IServerChoice.h"
#include "engine/core/Json.h"

namespace velmora {
namespace {

TEST(ApiResultTest, SuccessAndFailureCarryTheirFields) {
  auto ok = ApiResult<ApiMessageResponse>::Success({true, "sent"}, 204);
  EXPECT_TRUE(ok.IsSuccess());
  EXPECT_EQ(ok.Value().Message, "sent");
  EXPECT_EQ(ok.StatusCode(), 204);
  EXPECT_TRUE(ok.Error().empty());
  EXPECT_EQ(ok.ErrorKind(), ApiErrorKind::None);

  // A failure of one value type is passed on as another: error text, status and kind survive,
  // while the value is a default-made record.
  auto failed = ApiResult<int>::Failure("HTTP/1.1 500 Internal Server Error", 500, ApiErrorKind::Http);
  auto passedOn = ApiResult<ApiMessageResponse>::FailureFrom(failed);
  EXPECT_FALSE(passedOn.IsSuccess());
  EXPECT_EQ(passedOn.Value(), ApiMessageResponse{});
  EXPECT_EQ(passedOn.Error(), "HTTP/1.1 500 Internal Server Error");
  EXPECT_EQ(passedOn.StatusCode(), 500);
  // Compared as a number, so moving Http to another place in the enum fails here.
  EXPECT_EQ(static_cast<int>(passedOn.ErrorKind()), 2);
}

TEST(BackendRecordsTest, RecordsUseTheSharedNamesInMemberOrder) {
  BannerEvent event{7, "closed", std::string(kPlatformName)};
  // Compared as text, so both the key names and their order count.
  EXPECT_EQ(engine::json::Serialize(event), R"({"banner_id":7,"event":"closed","platform":"linux"})");

  // The id is text here although an event sends it as a number, and the unknown member "extra" is
  // ignored.
  auto banner = engine::json::Deserialize<BannerResponse>(
      R"({"id":"12","title":"T","closable":true,"action_url":"https://x","extra":1})");
  EXPECT_EQ(banner.Id, "12");
  EXPECT_TRUE(banner.Closable);
  EXPECT_EQ(banner.ActionUrl, "https://x");

  // The third field has no entry in this JSON and stays false.
  auto session = engine::json::Deserialize<AuthSession>(R"({"access_token":"a","refresh_token":"r"})");
  EXPECT_EQ(session, (AuthSession{"a", "r", false}));
}

// A transport that answers every request with one body, to show how the
// typed call decodes through the client's decoder.
class OneBodyClient : public IApiHttpClient {
 public:
  explicit OneBodyClient(std::string body) : body_(std::move(body)) {}
  // The decoded value leaves through the decoder, not through this result, which carries no value.
  // Decoding runs inside the try, so a throwing decoder becomes an Exception failure that still
  // has status 200.
  engine::Task<ApiResult<ApiNoValue>> SendAsync(ApiRequest request, ApiBodyDecoder decode) override {
    last_ = request;
    try {
      decode(body_);
    } catch (const std::exception& e) {
      co_return ApiResult<ApiNoValue>::Failure(e.what(), 200, ApiErrorKind::Exception);
    }
    co_return ApiResult<ApiNoValue>::Success({}, 200);
  }
  ApiRequest last_;

 private:
  std::string body_;
};

TEST(ApiHttpClientInterfaceTest, TypedCallsSendTheRecordBodyAndDecodeTheAnswer) {
  OneBodyClient client(R"({"success":true,"message":"ok"})");
  auto task = client.SendJsonAsync<ApiMessageResponse>("http://127.0.0.1/x", "POST", BannerEvent{3, "open", "linux"}, "tok");
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Result().Value(), (ApiMessageResponse{true, "ok"}));
  EXPECT_EQ(client.last_.bearerToken, "tok");
  EXPECT_EQ(engine::json::Dump(*client.last_.body), R"({"banner_id":3,"event":"open","platform":"linux"})");

  // An array where the record needs an object makes the decoder throw. No record is passed either,
  // so the request has no body.
  OneBodyClient arrayBody("[1,2]");
  auto bad = arrayBody.SendJsonAsync<ApiMessageResponse>("http://127.0.0.1/x", "GET");
  ASSERT_TRUE(bad.IsCompleted());
  EXPECT_EQ(bad.Result().ErrorKind(), ApiErrorKind::Exception);
  EXPECT_FALSE(arrayBody.last_.body.has_value());
}

}  // namespace
}  // namespace velmora
