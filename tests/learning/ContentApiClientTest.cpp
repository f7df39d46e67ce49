#include "backend/BackendRoutes.h"
#include "learning/ContentApiClient.h"
#include "support/LearningTest.h"

namespace velmora::learning {
namespace {

using testing::LearningTest;
using testing::RecordingLog;

// Answers every request with one body and records what was asked.
class RecordingHttp final : public IApiHttpClient {
 public:
  // The request is recorded before the status is looked at, so refused requests are recorded too.
  // A status of 400 or more fails as Http without decoding, while a decoder that throws gives an
  // Exception failure that keeps the status.
  engine::Task<ApiResult<ApiNoValue>> SendAsync(ApiRequest request, ApiBodyDecoder decode) override {
    requests.push_back(request);
    if (status >= 400) co_return ApiResult<ApiNoValue>::Failure("refused", status, ApiErrorKind::Http);
    try {
      decode(body);
    } catch (const std::exception& e) {
      co_return ApiResult<ApiNoValue>::Failure(e.what(), status, ApiErrorKind::Exception);
    }
    // The success carries no value, so the decoded document reaches the caller only through what
    // the decoder itself stores.
    co_return ApiResult<ApiNoValue>::Success({}, status);
  }
  std::vector<ApiRequest> requests;
  std::string body = "{}";
  std::int64_t status = 200;
};

// Puts a constant base in front of each path, so a test can compare whole URLs.
class FixedServer final : public IServerChoice {
 public:
  std::string BuildUrl(std::string_view path) override { return "http://127.0.0.1:9" + std::string(path); }
  std::string GetApiBaseUrl() override { return "http://127.0.0.1:9"; }
  std::string BaseUrl() override { return GetApiBaseUrl(); }
  bool IsInPrimaryRegion() override { return true; }
  bool IsBaseUrlPinned() override { return true; }
  engine::Task<void> SelectBaseUrlAsync() override { co_return; }
};

// The access token is handed out when the test says so, or refused.
class PendingTokens final : public IAuthTokenProvider {
 public:
  engine::Event<std::int64_t>& SessionChanged() override { return changed; }
  std::int64_t SessionGeneration() const override { return 0; }
  bool HasSession() const override { return !refuse; }
  void SetSession(const AuthSession&) override {}
  engine::Task<std::string> GetAccessTokenAsync() override {
    if (refuse) throw std::runtime_error("no session");
    co_return co_await pending.GetTask();
  }
  std::string GetRefreshToken() const override { return {}; }
  void ClearSession() override {}
  engine::Event<std::int64_t> changed;
  // GetAccessTokenAsync stays suspended until a test settles this source.
  engine::TaskCompletionSource<std::string> pending;
  // Read when the token call starts, so it has to be set before the client asks; changing it later
  // does not affect a call already waiting.
  bool refuse = false;
};

class ContentApiClientTest : public LearningTest {
 protected:
  // The tokens may be null, which stands for a client without a provider. Clients made here share
  // http_, so their requests collect in one list.
  ContentApiClient Client(std::shared_ptr<IAuthTokenProvider> tokens) {
    return ContentApiClient(http_, std::move(tokens), std::make_shared<FixedServer>(), std::make_shared<RecordingLog>());
  }
  std::shared_ptr<RecordingHttp> http_ = std::make_shared<RecordingHttp>();
};

TEST_F(ContentApiClientTest, PathsAreNormalisedAndEscaped) {
  const std::string prefix(routes::kContentCatalogPath);
  const std::string separator(routes::kContentKindSeparator);
  struct Case {
    std::string language;
    std::string kind;
    std::string path;
  };
  // Both parts are trimmed and lower-cased, blank ones become "ru" and "lessons", and the rest is
  // percent-escaped. So " Quiz " gives quiz, and "a/b?c" gives a%2Fb%3Fc, where the slash cannot
  // add a path segment and the question mark cannot start a query.
  const std::vector<Case> cases = {
      {" RU ", "", prefix + "ru" + separator + "lessons"},
      {"", "  ", prefix + "ru" + separator + "lessons"},
      {"En", " Quiz ", prefix + "en" + separator + "quiz"},
      {"pt br", "a/b?c", prefix + "pt%20br" + separator + "a%2Fb%3Fc"},
  };
  for (const auto& c : cases) EXPECT_EQ(ContentApiClient::CatalogPath(c.language, c.kind), c.path) << c.language;
}

TEST_F(ContentApiClientTest, FetchesTheDocumentWithTheAccessToken) {
  http_->body = R"json({"version": "v3", "language": "en", "entries": [{"id": "bone-1", "section_id": "bone",
                        "content_ids": ["bone_trunk"], "body": "[a](Heart)"}]})json";
  auto tokens = std::make_shared<PendingTokens>();
  auto client = Client(tokens);
  auto result = client.GetCatalogAsync("EN", "", {});
  // Nothing may be sent while the token is pending. Settling it runs the rest of the call at once,
  // so the result is complete without waiting.
  EXPECT_TRUE(http_->requests.empty());
  tokens->pending.TrySetResult("token-1");
  ASSERT_TRUE(result.IsCompleted());
  ASSERT_EQ(http_->requests.size(), 1u);
  EXPECT_EQ(http_->requests[0].url, "http://127.0.0.1:9" + ContentApiClient::CatalogPath("en", "lessons"));
  EXPECT_EQ(http_->requests[0].method, "GET");
  EXPECT_FALSE(http_->requests[0].body);
  EXPECT_EQ(http_->requests[0].bearerToken, "token-1");
  const auto& document = result.Result().Value();
  EXPECT_EQ(document.Version, "v3");
  ASSERT_EQ(document.Entries.size(), 1u);
  EXPECT_EQ(document.Entries[0].SectionId, "bone");
  EXPECT_EQ(document.Entries[0].ContentIds, std::vector<std::string>{"bone_trunk"});
}

TEST_F(ContentApiClientTest, SignedOutUsersStillGetTheCatalogue) {
  auto refusing = std::make_shared<PendingTokens>();
  refusing->refuse = true;
  // A provider that throws and no provider at all must behave alike: the request still goes out,
  // with an empty bearer token.
  for (auto tokens : std::vector<std::shared_ptr<IAuthTokenProvider>>{refusing, nullptr}) {
    // The list is shared by both rounds, and each round expects exactly one request.
    http_->requests.clear();
    auto client = Client(tokens);
    auto result = client.GetCatalogAsync("ru", "lessons", {});
    ASSERT_TRUE(result.IsCompleted());
    EXPECT_TRUE(result.Result().IsSuccess());
    ASSERT_EQ(http_->requests.size(), 1u);
    EXPECT_EQ(http_->requests[0].bearerToken, "");
  }
}

TEST_F(ContentApiClientTest, CancellationStopsBeforeTheRequest) {
  engine::CancellationTokenSource already;
  already.Cancel();
  auto client = Client(nullptr);
  auto before = client.GetCatalogAsync("ru", "", already.Token());
  EXPECT_TRUE(before.IsCanceled());

  auto tokens = std::make_shared<PendingTokens>();
  auto waiting = Client(tokens);
  engine::CancellationTokenSource during;
  auto result = waiting.GetCatalogAsync("ru", "", during.Token());
  // The token arrives only after the cancellation, so the client has to notice the cancellation
  // once its wait ends. The empty request list below covers the call cancelled beforehand as well.
  during.Cancel();
  tokens->pending.TrySetResult("token");
  EXPECT_TRUE(result.IsCanceled());
  EXPECT_TRUE(http_->requests.empty());
}

TEST_F(ContentApiClientTest, FailuresComeBackAsResults) {
  auto client = Client(nullptr);
  http_->status = 500;
  auto failed = client.GetCatalogAsync("ru", "", {});
  ASSERT_TRUE(failed.IsCompleted());
  EXPECT_FALSE(failed.Result().IsSuccess());
  EXPECT_EQ(failed.Result().StatusCode(), 500);
  http_->status = 200;
  // An object where the entries array belongs makes the decoder throw, so the call fails as
  // Exception although the status is 200.
  http_->body = R"({"entries": {"id": 1}})";
  auto unreadable = client.GetCatalogAsync("ru", "", {});
  EXPECT_EQ(unreadable.Result().ErrorKind(), ApiErrorKind::Exception);
}

}  // namespace
}  // namespace velmora::learning
