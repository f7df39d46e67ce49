// The velmora-backend program on a loopback port, driven by the client's own
// request layer and content client.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <filesystem>

#include "backend/AppApiClient.h"
#include "backend/BackendRecords.h"
#include "backend/BannerEventClient.h"
#include "backend/CountryLookup.h"
#include "backend/ServerChoice.h"
#include "backend/BackendRoutes.h"
#include "backend/support/BackendTest.h"
#include "backend/support/PinnedServerChoice.h"
#include "engine/core/Json.h"
#include "engine/scene/AudioDecoder.h"
#include "engine/core/Files.h"
#include "engine/web/LoopbackListener.h"
#include "engine/web/MultipartForm.h"
#include "engine/web/Url.h"
#include "engine/web/WebRequest.h"
#include "learning/ContentApiClient.h"
#include "sample_backend/server/AccountWords.h"
#include "sample_backend/server/SpeechService.h"
#include "sample_backend/support/BackendProcess.h"
#include "support/TempDir.h"

namespace velmora::testing {
namespace {

using engine::json::Json;
using engine::json::OrderedJson;
namespace words = sample_backend::words;

class BackendProcessTest : public BackendTest {
 protected:
  void SetUp() override { server_ = std::make_unique<BackendProcess>(dir_ / "data"); }

  ApiResult<Json> Call(std::string method, std::string_view path, std::optional<OrderedJson> body = std::nullopt,
                       std::string token = {}) {
    return Run(http_->SendJsonAsync<Json>(server_->BaseUrl() + std::string(path), std::move(method), std::move(body),
                                          std::move(token)));
  }

  // Registers with the code the server printed, then signs in; the session reply.
  Json RegisterAndSignIn(const std::string& email, const std::string& password) {
    EXPECT_TRUE(Call("POST", routes::kRegistrationCodePath, OrderedJson{{"address", email}, {"language", "en"}})
                    .IsSuccess());
    auto code = server_->LastCode(email);
    EXPECT_EQ(code.size(), 4u) << server_->Log();
    EXPECT_TRUE(Call("POST", routes::kRegisterWithCodePath,
                     OrderedJson{{"email", email}, {"password", password}, {"name", "Ann"}, {"code", code}})
                    .IsSuccess());
    auto session = Call("POST", routes::kSignInPath, OrderedJson{{"email", email}, {"password", password}});
    EXPECT_TRUE(session.IsSuccess()) << session.Error();
    return session.Value();
  }

  // A raw request, for what the JSON client would never send.
  engine::WebRequest Send(engine::WebRequest request) {
    Await(request.SendAsync());
    return request;
  }

  TempDir dir_{"velmora-backend-process"};
  std::unique_ptr<BackendProcess> server_;
};

TEST_F(BackendProcessTest, AccountsLiveThroughRefreshSignOutAndARestart) {
  auto session = RegisterAndSignIn("ann@example.org", "secret1");
  std::string access = session["tokens"]["access_token"];
  std::string refresh = session["tokens"]["refresh_token"];
  ASSERT_TRUE(Call("GET", routes::kProfilePath, std::nullopt, access).IsSuccess());

  auto renewed = Call("POST", routes::kRefreshPath, OrderedJson{{"refresh_token", refresh}});
  ASSERT_TRUE(renewed.IsSuccess());
  EXPECT_EQ(Call("POST", routes::kRefreshPath, OrderedJson{{"refresh_token", refresh}}).StatusCode(), 401);
  std::string renewedAccess = renewed.Value()["access_token"];

  // Tokens and accounts survive the restart: the key and the database are in the data folder.
  ASSERT_EQ(WEXITSTATUS(server_->Stop(SIGTERM)), 0);
  server_ = std::make_unique<BackendProcess>(dir_ / "data");
  EXPECT_TRUE(Call("GET", routes::kProfilePath, std::nullopt, renewedAccess).IsSuccess());
  auto again = Call("POST", routes::kSignInPath, OrderedJson{{"email", "ann@example.org"}, {"password", "secret1"}});
  EXPECT_TRUE(again.IsSuccess()) << again.Error();
  EXPECT_EQ(Call("POST", routes::kSignInPath, OrderedJson{{"email", "ann@example.org"}, {"password", "secret2"}})
                .StatusCode(),
            401);
}

// Both base addresses may point at the server: the probe pins it, the
// country lookups read its answer, and a banner event needs a token it signed.
TEST_F(BackendProcessTest, ServerChoiceCountryLookupConfigurationAndBannerEvents) {
  auto addresses = std::make_shared<BackendAddresses>();
  addresses->PrimaryBaseUrl = LocalHttpServer::RefusedUrl("");
  addresses->SecondaryBaseUrl = server_->BaseUrl();
  addresses->BannerEventUrl = server_->BaseUrl() + std::string(routes::kBannerEventPath);
  for (auto& url : addresses->CountryLookupUrls) url = server_->BaseUrl() + std::string(words::kCountryLookupPath);
  auto lookup = std::make_shared<CountryLookup>(log_, addresses);
  EXPECT_EQ(Run(lookup->GetCountryCodeAsync()), "US");
  auto choice = std::make_shared<ServerChoice>(addresses, lookup);
  Await(choice->SelectBaseUrlAsync());
  EXPECT_EQ(choice->BaseUrl(), server_->BaseUrl());

  auto app = std::make_shared<AppApiClient>(log_, nullptr, choice);
  ConfigRequest request;
  request.LanguageCode = "ru";
  auto config = Run(app->GetRemoteConfigAsync(request));
  ASSERT_TRUE(config.IsSuccess()) << config.Error();
  EXPECT_EQ(config.Value().Document[std::string(routes::kConfigLanguageKey)], "ru");

  auto access = RegisterAndSignIn("ann@example.org", "secret1")["tokens"]["access_token"].get<std::string>();
  auto tokens = std::make_shared<FixedTokenProvider>("e30.e30.AAAA");
  auto events = std::make_shared<BannerEventClient>(http_, tokens, log_, addresses);
  auto warnings = log_->Warnings().size();
  Await(events->ReportEventAsync(3, "shown"));
  ASSERT_GT(log_->Warnings().size(), warnings);
  EXPECT_NE(log_->Warnings().back().message.find("not accepted"), std::string::npos) << log_->Warnings().back().message;
  warnings = log_->Warnings().size();
  tokens->token = access;
  Await(events->ReportEventAsync(3, "shown"));
  EXPECT_EQ(log_->Warnings().size(), warnings);
}

TEST_F(BackendProcessTest, BadRequestsGetClearStatusesOverHttp) {
  auto post = [&](std::string_view path, std::string body) {
    auto request = engine::WebRequest::Post(server_->BaseUrl() + std::string(path), engine::UploadHandler::Text(body, std::string(routes::kJsonMediaType)));
    return Send(std::move(request)).ResponseCode();
  };
  EXPECT_EQ(post(routes::kSignInPath, "{broken"), 400);
  EXPECT_EQ(post(routes::kRegisterPath, R"({"email":"a@b.c"})"), 400);
  EXPECT_EQ(post(routes::kSignInPath, std::string(9 * 1024 * 1024, ' ')), 413);
  EXPECT_EQ(post("/api/nothing-here", "{}"), 404);
  auto forged = engine::WebRequest::Get(server_->BaseUrl() + std::string(routes::kProfilePath));
  forged.SetRequestHeader(routes::kAuthorizationHeader, "Bearer e30.e30.AAAA");
  EXPECT_EQ(Send(std::move(forged)).ResponseCode(), 401);
}

TEST_F(BackendProcessTest, BrowserSignInRedirectsToTheLoopbackListenerAndTheCodeIsExchanged) {
  RegisterAndSignIn("ann@example.org", "secret1");
  engine::LoopbackListener listener;
  ASSERT_TRUE(listener.Start("http://127.0.0.1:0/velmora/")) << listener.LastError();
  const std::string redirect = "http://127.0.0.1:" + std::to_string(listener.Port()) + "/velmora/";
  auto page = Send(engine::WebRequest::Get(server_->BaseUrl() + std::string(words::kAuthorizePath) + "?" +
                                           engine::url::BuildQuery({{"redirect_uri", redirect}, {"state", "st"}})));
  ASSERT_EQ(page.ResponseCode(), 200);
  EXPECT_NE(page.Text().find("<form method=\"post\""), std::string::npos);

  // What the user's browser posts; it follows the redirect to the listener.
  auto form = engine::url::BuildQuery(
      {{"redirect_uri", redirect}, {"state", "st"}, {"email", "ann@example.org"}, {"password", "secret1"}});
  auto waited = listener.WaitForRequestAsync(60'000);
  auto submit = engine::WebRequest::Post(server_->BaseUrl() + std::string(words::kAuthorizePath),
                                         engine::UploadHandler::Text(form, "application/x-www-form-urlencoded"));
  auto sent = submit.SendAsync();
  Await(waited);
  ASSERT_EQ(waited.Result().status, engine::LoopbackWaitStatus::Received);
  auto request = waited.Result().request;
  EXPECT_EQ(request->QueryValue("state"), "st");
  auto code = request->QueryValue("code");
  request->Respond("<html>Signed in</html>");
  Await(sent);
  EXPECT_EQ(submit.ResponseCode(), 200);
  ASSERT_TRUE(code && !code->empty());

  auto session = Call("POST", routes::kLoopbackExchangePath, OrderedJson{{"code", *code}, {"redirect_uri", redirect}});
  ASSERT_TRUE(session.IsSuccess()) << session.Error();
  EXPECT_TRUE(Call("GET", routes::kProfilePath, std::nullopt, session.Value()["tokens"]["access_token"]).IsSuccess());
  EXPECT_EQ(Call("POST", routes::kLoopbackExchangePath, OrderedJson{{"code", *code}, {"redirect_uri", redirect}})
                .StatusCode(),
            400);
}

TEST_F(BackendProcessTest, CatalogueReportsEventsAndSpeech) {
  auto session = RegisterAndSignIn("ann@example.org", "secret1");
  std::string access = session["tokens"]["access_token"];

  learning::ContentApiClient content(http_, std::make_shared<FixedTokenProvider>(access),
                                     std::make_shared<PinnedServerChoice>(server_->BaseUrl()), log_);
  auto catalog = Run(content.GetCatalogAsync("EN", "", {}));
  ASSERT_TRUE(catalog.IsSuccess()) << catalog.Error();
  EXPECT_FALSE(catalog.Value().Entries.empty());

  engine::MultipartForm form;
  form.AddField(std::string(routes::kSupportSummaryField), "The heart does not rotate");
  form.AddFile(std::string(routes::kSupportLogField), {'l', 'o', 'g'}, "../../escape.txt", "text/plain");
  auto report = Send(engine::WebRequest::Post(server_->BaseUrl() + std::string(routes::kSupportReportPath), form.Build()));
  ASSERT_EQ(report.ResponseCode(), 200) << report.Text();
  std::vector<std::filesystem::path> reports;
  for (const auto& entry : std::filesystem::directory_iterator(dir_ / "data" / "support")) reports.push_back(entry.path());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(engine::files::ReadAllText(reports[0] / "summary.txt"), "The heart does not rotate");
  EXPECT_EQ(engine::files::ReadAllText(reports[0] / "log.txt"), "log");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "escape.txt"));

  auto events = engine::WebRequest::Post(server_->BaseUrl() + std::string(words::kAnalyticsEventsPath),
                                         engine::UploadHandler::Text("{\"call\":\"event\"}\n{\"call\":\"flush\"}\n", "application/x-ndjson"));
  EXPECT_EQ(Send(std::move(events)).ResponseCode(), 204);
  auto lines = engine::files::ReadAllText(dir_ / "data" / "analytics" / "events.jsonl").value_or("");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2);

  using sample_backend::SpeechService;
  auto generated = Call("POST", std::string(SpeechService::kItemPath) + "heart%7Cbody%7Cru" +
                                    std::string(SpeechService::kGenerateSuffix),
                        OrderedJson{{"language", "ru"}, {"text_kind", "body"}, {"entry_key", "heart"},
                                    {"source_text", "Сердце"}, {"text", "Сердце качает кровь."}, {"voice", nullptr}},
                        access);
  ASSERT_TRUE(generated.IsSuccess()) << generated.Error();
  auto record = generated.Value()["record"];
  EXPECT_EQ(record["key"], "heart|body|ru");
  EXPECT_EQ(record["status"], "Pending");
  EXPECT_EQ(record["voice_id"], "ru");
  auto audio = engine::WebRequest::Get(server_->BaseUrl() + record["audio_url"].get<std::string>());
  audio.SetRequestHeader(routes::kAuthorizationHeader, std::string(routes::kBearerPrefix) + access);
  auto fetched = Send(std::move(audio));
  ASSERT_EQ(fetched.ResponseCode(), 200);
  auto clip = engine::AudioDecoder::Decode(fetched.Data(), "speech");
  ASSERT_TRUE(clip);
  EXPECT_GT(clip->LengthSeconds(), 0.5);

  auto listed = Call("GET", std::string(SpeechService::kRecordsPath) + "ru", std::nullopt, access);
  ASSERT_TRUE(listed.IsSuccess());
  EXPECT_EQ(listed.Value()["records"].size(), 1u);
  EXPECT_EQ(Call("GET", SpeechService::kStatusPath).StatusCode(), 401);
}

}  // namespace
}  // namespace velmora::testing
