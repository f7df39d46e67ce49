// The velmora-backend program on a loopback port, driven by the client's own
// request layer and content client.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>

#include "app/settings/SettingsService.h"
#include "app/settings/SettingsStore.h"
#include "backend/AppApiClient.h"
#include "backend/AuthSessionStore.h"
#include "backend/BackendApiClient.h"
#include "backend/BackendRecords.h"
#include "backend/BackendRoutes.h"
#include "backend/BannerEventClient.h"
#include "backend/CountryLookup.h"
#include "backend/LoopbackSignIn.h"
#include "backend/ServerChoice.h"
#include "backend/support/BackendTest.h"
#include "backend/support/PinnedServerChoice.h"
#include "engine/core/Crypto.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "engine/scene/AudioDecoder.h"
#include "engine/web/LoopbackListener.h"
#include "engine/web/MultipartForm.h"
#include "engine/web/Url.h"
#include "engine/web/WebRequest.h"
#include "learning/ContentApiClient.h"
#include "sample_backend/server/ServerPaths.h"
#include "sample_backend/server/SpeechService.h"
#include "sample_backend/support/BackendProcess.h"
#include "support/RecordingOperatingSystem.h"
#include "support/TempDir.h"

namespace velmora::testing {
namespace {

using engine::json::Json;
using engine::json::OrderedJson;
namespace paths = sample_backend::paths;

// The client's account side (request layer, account client, session store)
// against the program; the server's access tokens last 60 s, so the session
// store, which renews 120 s before the expiry, refreshes at once.
class BackendProcessTest : public BackendTest {
 protected:
  // The base URL is known once the process object exists, so the addresses are filled in here and
  // not in the member initialisers. They are written into the object already given to servers_;
  // replacing the pointer would leave servers_ with the old one. Both addresses are the same, so
  // either choice reaches this server.
  void SetUp() override {
    server_ = std::make_unique<BackendProcess>(dir_ / "data", kArguments);
    addresses_->PrimaryBaseUrl = addresses_->SecondaryBaseUrl = server_->BaseUrl();
  }
  // Starts the program again on the same data folder and port, so URLs handed out earlier stay
  // valid. The port is read before the stop, and the stop comes before the assignment because the
  // new process is constructed while the old object still exists. A failed ASSERT leaves this
  // method but does not end the calling test.
  void Restart() {
    auto port = server_->Port();
    ASSERT_EQ(WEXITSTATUS(server_->Stop(SIGTERM)), 0);
    server_ = std::make_unique<BackendProcess>(dir_ / "data", kArguments, port);
  }

  // Sends one JSON request outside the account client, so a test can choose the method, path and
  // token itself. The path is appended to the base URL unchanged, so callers must percent-encode
  // it.
  ApiResult<Json> Call(std::string method, std::string_view path, std::optional<OrderedJson> body = std::nullopt,
                       std::string token = {}) {
    return Run(http_->SendJsonAsync<Json>(server_->BaseUrl() + std::string(path), std::move(method), std::move(body),
                                          std::move(token)));
  }

  // Registers with the code the server printed, then signs in.
  AuthSession RegisterAndSignIn(const std::string& email, const std::string& password) {
    // The code has to be requested first, because the server prints it and LastCode finds it in
    // that output by address. The checks are EXPECT since gtest's ASSERT macros cannot be used in
    // a function that returns a value.
    auto asked = Run(api_->RequestEmailCodeAsync(email, SignInProvider::Email));
    EXPECT_TRUE(asked.IsSuccess()) << asked.Error();
    ProviderSignInRequest registration;
    registration.Email = email;
    registration.Password = password;
    registration.Name = "Ann";
    registration.Code = server_->LastCode(email);
    EXPECT_EQ(registration.Code.size(), 4u) << server_->Log();
    auto registered = Run(api_->RegisterAccountAsync(registration));
    EXPECT_TRUE(registered.IsSuccess()) << registered.Error();
    auto session = SignIn(email, password);
    EXPECT_TRUE(session.IsSuccess()) << session.Error();
    return session.Value();
  }
  // Hands back the whole result and checks nothing, so tests can also use it for sign-ins that
  // must fail.
  ApiResult<AuthSession> SignIn(const std::string& email, const std::string& password) {
    return Run(api_->SignInWithPasswordAsync(SignInRequest{email, password, "", ""}));
  }
  // Shows whether the server still accepts an access token. Any failed request counts as false,
  // not just a refused token.
  bool ProfileReadable(const std::string& accessToken) {
    return Call("GET", routes::kProfilePath, std::nullopt, accessToken).IsSuccess();
  }

  // A raw request, for what the JSON client would never send.
  engine::WebRequest Send(engine::WebRequest request) {
    // The request is taken over by value, awaited to its end and returned, so the caller can read
    // the status and body from the result.
    Await(request.SendAsync());
    return request;
  }

  // The low iteration count keeps password hashing quick in tests. Both SetUp and Restart pass
  // this list, so a restarted server runs with the same settings.
  const std::vector<std::string> kArguments = {"--pbkdf2-iterations", "1000", "--token-lifetime", "60"};
  // Declared before server_ and therefore destroyed after it: the process object goes first, then
  // the folder it works in.
  TempDir dir_{"velmora-backend-process"};
  std::unique_ptr<BackendProcess> server_;
  std::shared_ptr<BackendAddresses> addresses_ = std::make_shared<BackendAddresses>();
  // Members are initialised in the order they are declared, so addresses_ must stay above this
  // one, and servers_ and settings_ above api_.
  std::shared_ptr<ServerChoice> servers_ =
      std::make_shared<ServerChoice>(addresses_, std::make_shared<CountryLookup>(log_, addresses_));
  std::shared_ptr<SettingsService> settings_ = std::make_shared<SettingsService>(std::make_shared<SettingsStore>());
  std::shared_ptr<BackendApiClient> api_ = std::make_shared<BackendApiClient>(http_, settings_, servers_);
};

// The steps build on each other: the token renewed before the restart is checked after it, and the
// first session's old refresh token is kept for the reuse check.
TEST_F(BackendProcessTest, AccountsLiveThroughRefreshSignOutAndARestart) {
  auto session = RegisterAndSignIn("ann@example.org", "secret1");
  ASSERT_TRUE(ProfileReadable(session.AccessToken));

  // The engine's simulated clock is brought to the server's time (the token's
  // issue time), where the session store renews a token that expires within
  // its margin.
  auto token = std::string_view(session.AccessToken);
  // Cuts out the part between the first and the last dot. For "aaa.bbbb.cc" the dots are at 3 and
  // 8, so the piece starts at 4 and is 8 - 3 - 1 = 4 long: "bbbb".
  auto claims =
      engine::crypto::Base64UrlDecode(token.substr(token.find('.') + 1, token.rfind('.') - token.find('.') - 1));
  ASSERT_TRUE(claims);
  auto issuedAt = Json::parse(engine::crypto::ToText(*claims))["iat"].get<std::int64_t>();
  auto engineNow = std::chrono::duration_cast<std::chrono::seconds>(engine::Time::UtcNow().time_since_epoch()).count();
  // The clock is moved forward by the difference, so the issue time has to lie ahead of the
  // engine's time.
  ASSERT_GT(issuedAt, engineNow);
  Engine().AdvanceSeconds(static_cast<double>(issuedAt - engineNow), static_cast<double>(issuedAt - engineNow));
  auto store = std::make_shared<AuthSessionStore>(log_, api_);
  // With a 60 s lifetime and a 120 s margin, renewal is due from 60 s before the issue time, so at
  // the issue time it is already due. The store then holds the new tokens, while the local session
  // keeps the old ones for later.
  store->SetSession(session);
  auto renewed = Run(store->GetAccessTokenAsync());
  EXPECT_NE(renewed, session.AccessToken);
  EXPECT_TRUE(ProfileReadable(renewed));

  // Tokens and accounts survive the restart: the key and the database are in the data folder.
  Restart();
  EXPECT_TRUE(ProfileReadable(renewed));
  EXPECT_TRUE(SignIn("ann@example.org", "secret1").IsSuccess());
  // A wrong password gets 401; the same status is expected further down for a deleted account.
  EXPECT_EQ(SignIn("ann@example.org", "secret2").StatusCode(), 401);

  // The old refresh token was used up by the refresh: shown again, it ends
  // its session, whose newer tokens stop working too.
  auto reused = Run(api_->RefreshTokensAsync(session.RefreshToken, "", ""));
  EXPECT_EQ(reused.StatusCode(), 401);
  EXPECT_FALSE(ProfileReadable(renewed));
  // The store's refresh token is the newer one and was never used, yet it is refused because its
  // session has ended.
  EXPECT_EQ(Run(api_->RefreshTokensAsync(store->GetRefreshToken(), "", "")).StatusCode(), 401);

  // Signed out, the session's tokens are gone; deleted, the account is.
  auto other = SignIn("ann@example.org", "secret1").Value();
  // Revoking takes the refresh token, but the access token of that session must stop working as
  // well, before its own lifetime is over.
  EXPECT_TRUE(Run(api_->RevokeSessionAsync(other.RefreshToken)).IsSuccess());
  EXPECT_EQ(Run(api_->RefreshTokensAsync(other.RefreshToken, "", "")).StatusCode(), 401);
  EXPECT_FALSE(ProfileReadable(other.AccessToken));
  auto last = SignIn("ann@example.org", "secret1").Value();
  EXPECT_TRUE(Run(api_->DeleteAccountAsync(last.AccessToken)).IsSuccess());
  EXPECT_EQ(SignIn("ann@example.org", "secret1").StatusCode(), 401);
}

// The signed-out reset: the e-mail check answers without a token, the code
// comes from the server's output, and the new password signs in.
TEST_F(BackendProcessTest, PasswordResetAndDeviceThroughTheAccountClient) {
  auto session = RegisterAndSignIn("ann@example.org", "secret1");
  // Needs the account from the line above: the lookup must report the address as existing.
  auto lookup = Run(api_->CheckEmailAsync("ann@example.org", "", EmailCheckPurpose::PasswordReset));
  ASSERT_TRUE(lookup.IsSuccess()) << lookup.Error();
  EXPECT_EQ(lookup.Value().Exists, true);
  ASSERT_TRUE(Run(api_->RequestEmailCodeAsync("ann@example.org", SignInProvider::PasswordReset)).IsSuccess());
  // Read after the reset request has finished, since the registration code for the same address
  // was printed earlier.
  auto code = server_->LastCode("ann@example.org");
  CodeConfirmationRequest check{"ann@example.org", code, ""};
  // Checking the code does not use it up: the reset below sends the same code and succeeds. The
  // reset does, so repeating it gives 400.
  EXPECT_TRUE(Run(api_->ConfirmResetCodeAsync(check)).IsSuccess());
  CodeConfirmationRequest reset{"ann@example.org", code, "newpass1"};
  EXPECT_TRUE(Run(api_->ConfirmResetCodeAsync(reset)).IsSuccess());
  EXPECT_EQ(Run(api_->ConfirmResetCodeAsync(reset)).StatusCode(), 400);
  EXPECT_TRUE(SignIn("ann@example.org", "newpass1").IsSuccess());

  // Comes from a sign-in with the new password and authorises the device, country and profile
  // calls that follow.
  auto fresh = SignIn("ann@example.org", "newpass1").Value().AccessToken;
  DeviceInfo device;
  device.LanguageCode = "en";
  auto registered = Run(api_->RegisterDeviceAsync(device, fresh));
  ASSERT_TRUE(registered.IsSuccess()) << registered.Error();
  EXPECT_GT(registered.Value().Id, 0);
  auto known = Run(api_->CheckDeviceAsync(registered.Value().DeviceId, fresh));
  ASSERT_TRUE(known.IsSuccess()) << known.Error();
  EXPECT_TRUE(known.Value().Registered);
  // An unknown device is a normal answer with Registered false, not a failed request.
  EXPECT_FALSE(Run(api_->CheckDeviceAsync("another-device", fresh)).Value().Registered);
  EXPECT_TRUE(Run(api_->UpdateCountryAsync("DE", fresh)).IsSuccess());
  auto profile = Call("GET", routes::kProfilePath, std::nullopt, fresh);
  ASSERT_TRUE(profile.IsSuccess()) << profile.Error();
  // Turned back into text and read into the client's own record type, so the check covers the
  // client's reading of the fields and not just the raw JSON.
  auto record = engine::json::Deserialize<UserProfileResponse>(profile.Value().dump());
  EXPECT_EQ(record.Email, "ann@example.org");
  EXPECT_EQ(record.DisplayName, "Ann");
  EXPECT_EQ(record.Settings.CountryCode, "DE");
  // No step of the whole flow may have raised a notice.
  EXPECT_TRUE(status_->notices.empty());
}

// Both base addresses may point at the server: the probe pins it, the
// country lookups read its answer, and a banner event needs a token it signed.
TEST_F(BackendProcessTest, ServerChoiceCountryLookupConfigurationAndBannerEvents) {
  // A separate address set, because this test needs a primary that differs from the secondary; the
  // fixture's set has both the same.
  auto addresses = std::make_shared<BackendAddresses>();
  // The primary refuses connections, so the selection has to move on to the secondary, which the
  // BaseUrl check below confirms.
  addresses->PrimaryBaseUrl = LocalHttpServer::RefusedUrl("");
  addresses->SecondaryBaseUrl = server_->BaseUrl();
  addresses->BannerEventUrl = server_->BaseUrl() + std::string(routes::kBannerEventPath);
  // Each lookup address is pointed at the local server, which keeps the test off the network and
  // makes the country predictable.
  for (auto& url : addresses->CountryLookupUrls) url = server_->BaseUrl() + std::string(paths::kCountryLookupPath);
  auto lookup = std::make_shared<CountryLookup>(log_, addresses);
  EXPECT_EQ(Run(lookup->GetCountryCodeAsync()), "US");
  auto choice = std::make_shared<ServerChoice>(addresses, lookup);
  // The selection must finish before BaseUrl is read and before the choice is handed to the
  // configuration client.
  Await(choice->SelectBaseUrlAsync());
  EXPECT_EQ(choice->BaseUrl(), server_->BaseUrl());

  auto app = std::make_shared<AppApiClient>(log_, nullptr, choice);
  ConfigRequest request;
  request.LanguageCode = "ru";
  auto config = Run(app->GetRemoteConfigAsync(request));
  ASSERT_TRUE(config.IsSuccess()) << config.Error();
  // The language sent in the request comes back in the document, so the server must have read the
  // request.
  EXPECT_EQ(config.Value().Document[std::string(routes::kConfigLanguageKey)], "ru");

  auto access = RegisterAndSignIn("ann@example.org", "secret1").AccessToken;
  // Has the three dot-separated parts of a token, but this server did not issue it.
  auto tokens = std::make_shared<FixedTokenProvider>("e30.e30.AAAA");
  auto events = std::make_shared<BannerEventClient>(http_, tokens, log_, addresses);
  // A refused event shows up as a warning in the log, so the count before and after tells the
  // outcome. ASSERT_GT also guards the back() call that follows.
  auto warnings = log_->Warnings().size();
  Await(events->ReportEventAsync(3, "shown"));
  ASSERT_GT(log_->Warnings().size(), warnings);
  EXPECT_NE(log_->Warnings().back().message.find("not accepted"), std::string::npos) << log_->Warnings().back().message;
  warnings = log_->Warnings().size();
  // The event client shares this provider, so changing its token changes what the next report
  // sends without building a new client.
  tokens->token = access;
  Await(events->ReportEventAsync(3, "shown"));
  EXPECT_EQ(log_->Warnings().size(), warnings);
}

TEST_F(BackendProcessTest, BadRequestsGetClearStatusesOverHttp) {
  // Posts text as JSON and reduces the answer to its status, which is what these cases compare.
  auto post = [&](std::string_view path, std::string body) {
    auto request = engine::WebRequest::Post(server_->BaseUrl() + std::string(path),
                                            engine::UploadHandler::Text(body, std::string(routes::kJsonMediaType)));
    return Send(std::move(request)).ResponseCode();
  };
  EXPECT_EQ(post(routes::kSignInPath, "{broken"), 400);
  // Well-formed JSON that lacks required fields gets the same 400 as JSON that cannot be parsed.
  EXPECT_EQ(post(routes::kRegisterPath, R"({"email":"a@b.c"})"), 400);
  // 9 * 1024 * 1024 is 9,437,184 bytes of spaces, which is not valid JSON either. Getting 413 and
  // not 400 shows that the size is judged before the content.
  EXPECT_EQ(post(routes::kSignInPath, std::string(9 * 1024 * 1024, ' ')), 413);
  EXPECT_EQ(post("/api/nothing-here", "{}"), 404);
  // A token the server does not accept gives 401; 403 is for a valid account without the needed
  // right, as the speech test shows.
  auto forged = engine::WebRequest::Get(server_->BaseUrl() + std::string(routes::kProfilePath));
  forged.SetRequestHeader(routes::kAuthorizationHeader, "Bearer e30.e30.AAAA");
  EXPECT_EQ(Send(std::move(forged)).ResponseCode(), 401);
}

// The user's browser, through the recording operating system: it opens the
// authorize page the client asked for, the user posts the form, and the
// browser follows the redirect to the client's loopback listener.
TEST_F(BackendProcessTest, BrowserSignInThroughTheAuthorizePageEndsInASession) {
  // The returned session is dropped; the browser sign-in just needs the account to exist.
  RegisterAndSignIn("ann@example.org", "secret1");
  BrowserSignInSettings settings;
  settings.authorizeUrl = server_->BaseUrl() + std::string(routes::kAuthorizePath);
  // Port 0 lets the system pick a free port, so the real redirect address is known after the
  // listener has started. The exchange below therefore asks signIn for it and does not reuse this
  // setting.
  settings.loopbackRedirectUri = "http://127.0.0.1:0/velmora/signin/";
  auto os = std::make_shared<RecordingOperatingSystem>();
  auto signIn = std::make_shared<LoopbackSignIn>(log_, os, settings);
  // Not awaited here, because it finishes when the browser reaches the listener. The page must
  // already have been opened when the call returns, as the next line checks.
  auto code = signIn->LoopbackSignInAsync();
  ASSERT_EQ(os->openedUrls.size(), 1u);
  const auto opened = os->openedUrls.back();

  auto page = Send(engine::WebRequest::Get(opened));
  ASSERT_EQ(page.ResponseCode(), 200);
  EXPECT_NE(page.Text().find("<form method=\"post\""), std::string::npos);
  // The form carries the page's query on, with what the user typed.
  auto form = engine::url::ParseQuery(opened.substr(opened.find('?') + 1));
  form.emplace_back(routes::json::account::kEmail, "ann@example.org");
  form.emplace_back(routes::json::account::kPassword, "secret1");
  engine::WebRequest submit = engine::WebRequest::Post(
      settings.authorizeUrl,
      engine::UploadHandler::Text(engine::url::BuildQuery(form), "application/x-www-form-urlencoded"));
  // Started without waiting, since the redirected request ends at the client's own listener and
  // the sign-in has to run alongside it. The code is awaited first, then the request, whose final
  // status is 200 once the redirect has been followed.
  auto sent = submit.SendAsync();
  Await(code);
  Await(sent);
  ASSERT_FALSE(code.Result().empty());
  EXPECT_EQ(submit.ResponseCode(), 200);

  // The redirect address and verifier come from the same signIn object that opened the page, so it
  // must outlive the exchange.
  auto session = Run(api_->ExchangeLoopbackCodeAsync(code.Result(), signIn->RedirectUri(), signIn->CodeVerifier()));
  ASSERT_TRUE(session.IsSuccess()) << session.Error();
  EXPECT_TRUE(ProfileReadable(session.Value().AccessToken));
  // A code is exchanged once.
  EXPECT_FALSE(
      Run(api_->ExchangeLoopbackCodeAsync(code.Result(), signIn->RedirectUri(), signIn->CodeVerifier())).IsSuccess());
}

TEST_F(BackendProcessTest, CatalogueReportsEventsAndSpeech) {
  auto access = RegisterAndSignIn("ann@example.org", "secret1").AccessToken;

  // Gets a fixed token and a pinned address, so neither session renewal nor server selection takes
  // part in this test.
  learning::ContentApiClient content(http_, std::make_shared<FixedTokenProvider>(access),
                                     std::make_shared<PinnedServerChoice>(server_->BaseUrl()), log_);
  auto catalog = Run(content.GetCatalogAsync("EN", "", {}));
  ASSERT_TRUE(catalog.IsSuccess()) << catalog.Error();
  EXPECT_FALSE(catalog.Value().Entries.empty());

  engine::MultipartForm form;
  form.AddField(std::string(routes::kSupportSummaryField), "The heart does not rotate");
  // The file name contains parent folders on purpose; the checks below expect the content under
  // the fixed name log.txt.
  form.AddFile(std::string(routes::kSupportLogField), {'l', 'o', 'g'}, "../../escape.txt", "text/plain");
  auto report =
      Send(engine::WebRequest::Post(server_->BaseUrl() + std::string(routes::kSupportReportPath), form.Build()));
  ASSERT_EQ(report.ResponseCode(), 200) << report.Text();
  std::vector<std::filesystem::path> reports;
  // The data folder is new for this test, so the one report sent must be the single entry here.
  for (const auto& entry : std::filesystem::directory_iterator(dir_ / "data" / "support"))
    reports.push_back(entry.path());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(engine::files::ReadAllText(reports[0] / "summary.txt"), "The heart does not rotate");
  EXPECT_EQ(engine::files::ReadAllText(reports[0] / "log.txt"), "log");
  // Followed from data/support, "../../escape.txt" would lead to dir_/escape.txt, which must not
  // exist.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "escape.txt"));

  auto events = engine::WebRequest::Post(
      server_->BaseUrl() + std::string(paths::kAnalyticsEventsPath),
      engine::UploadHandler::Text("{\"call\":\"event\"}\n{\"call\":\"flush\"}\n", "application/x-ndjson"));
  EXPECT_EQ(Send(std::move(events)).ResponseCode(), 204);
  // Two records, each ending in a newline, must give two newlines in the file. A missing file
  // reads as empty text and fails the count instead of ending the test with an exception.
  auto lines = engine::files::ReadAllText(dir_ / "data" / "analytics" / "events.jsonl").value_or("");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2);

  // Speech is for staff: the account becomes staff through the command, beside the running server.
  namespace tts = routes::json::tts;
  // The token is valid but the account is not staff, hence 403. The same path without a token
  // gives 401 at the end of the test.
  EXPECT_EQ(Call("GET", routes::kTtsStatusPath, std::nullopt, access).StatusCode(), 403);
  std::string output;
  // Works on the data folder of the running server. The access token issued before the change is
  // accepted by the calls below, so the staff right is not fixed at sign-in.
  ASSERT_EQ(BackendProcess::RunCommand({"--data-dir", (dir_ / "data").string(), "--make-staff", "ann@example.org"},
                                       output),
            0)
      << output;
  // No account has this address, so the command must exit with a non-zero code and name the
  // address in its output.
  EXPECT_NE(BackendProcess::RunCommand({"--data-dir", (dir_ / "data").string(), "--make-staff", "bob@example.org"},
                                       output),
            0);
  EXPECT_NE(output.find("bob@example.org"), std::string::npos) << output;
  auto name = [](std::string_view text) { return std::string(text); };
  // %7C is an encoded '|', so the path names the item heart|body|ru, made of entry key, text kind
  // and language, and the record's key must match it. The generate suffix is appended directly,
  // while the approval path below adds its own slash.
  auto generated =
      Call("POST", std::string(routes::kTtsItemPath) + "heart%7Cbody%7Cru" + std::string(routes::kTtsGenerateSuffix),
           OrderedJson{{name(tts::kLanguage), "ru"},
                       {name(tts::kTextKind), "body"},
                       {name(tts::kEntryKey), "heart"},
                       {name(tts::kSourceText), "Сердце"},
                       {name(tts::kText), "Сердце качает кровь."},
                       {name(tts::kVoice), nullptr}},
           access);
  ASSERT_TRUE(generated.IsSuccess()) << generated.Error();
  auto record = generated.Value()[name(tts::kRecord)];
  EXPECT_EQ(record[name(tts::kKey)], "heart|body|ru");
  EXPECT_EQ(record[name(tts::kStatus)], tts::kPending);
  // No voice was named in the request, and the record comes back with the voice id "ru".
  EXPECT_EQ(record[name(tts::kVoiceId)], "ru");
  // The record holds a path on the server, so the base URL goes in front. The raw request adds no
  // token by itself, so the header is set by hand.
  auto audio = engine::WebRequest::Get(server_->BaseUrl() + record[name(tts::kAudioUrl)].get<std::string>());
  audio.SetRequestHeader(routes::kAuthorizationHeader, std::string(routes::kBearerPrefix) + access);
  auto fetched = Send(std::move(audio));
  ASSERT_EQ(fetched.ResponseCode(), 200);
  auto clip = engine::AudioDecoder::Decode(fetched.Data(), "speech");
  ASSERT_TRUE(clip);
  // Decoding alone would also accept a very short clip, so the length shows that there is real
  // audio in it.
  EXPECT_GT(clip->LengthSeconds(), 0.5);

  auto listed = Call("GET", std::string(routes::kTtsRecordsPath) + "ru", std::nullopt, access);
  ASSERT_TRUE(listed.IsSuccess());
  // The generate call must have left exactly one record for this language.
  EXPECT_EQ(listed.Value()[name(tts::kRecords)].size(), 1u);
  auto approved =
      Call("POST", std::string(routes::kTtsItemPath) + "heart%7Cbody%7Cru/" + std::string(routes::kTtsApproveAction),
           OrderedJson{{name(tts::kLanguage), "ru"}, {name(tts::kNote), nullptr}}, access);
  ASSERT_TRUE(approved.IsSuccess()) << approved.Error();
  // The status moves from pending to approved through this call; generating alone does not
  // approve.
  EXPECT_EQ(approved.Value()[name(tts::kRecord)][name(tts::kStatus)], tts::kApproved);
  // The spoken text is the sentence sent as kText, not the shorter kSourceText.
  EXPECT_EQ(approved.Value()[name(tts::kRecord)][name(tts::kSpokenText)], "Сердце качает кровь.");
  EXPECT_EQ(Call("GET", routes::kTtsStatusPath).StatusCode(), 401);
}

}  // namespace
}  // namespace velmora::testing
