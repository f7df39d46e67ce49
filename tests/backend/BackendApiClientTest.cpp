#include <gtest/gtest.h>

#include <functional>

#include "app/host/Device.h"
#include "backend/AccountBodies.h"
#include "backend/support/AccountBackendTest.h"
#include "engine/core/Json.h"

namespace velmora::testing {
namespace {

using Json = engine::json::Json;

// One reply that every operation can read: tokens, a device and a message.
constexpr const char* kUniversalReply =
    R"({"tokens":{"access_token":"acc","refresh_token":"ref"},"is_new_user":true,"id":1099511627777,)"
    R"("device_id":"srv-dev","store":"desktop","store_family":"pc","registered_at":"t1","success":true,"message":"m"})";

CodeConfirmationRequest Confirmation(std::string email, std::string code, std::string newPassword = {}) {
  return {std::move(email), std::move(code), std::move(newPassword)};
}

ProviderSignInRequest WithCode(std::string code) {
  ProviderSignInRequest request;
  request.Code = std::move(code);
  return request;
}

// What an operation ended with: success, status, kind, error text.
struct Outcome {
  bool success = false;
  std::int64_t status = 0;
  ApiErrorKind kind = ApiErrorKind::None;
  std::string error;
};

class BackendApiClientTest : public AccountBackendTest {
 protected:
  BackendApiClientTest() { Server().On("*", "/api/*", ScriptedReply::Json(kUniversalReply)); }

  template <class T>
  Outcome Outcome_(engine::Task<ApiResult<T>> task) {
    auto result = Run(std::move(task));
    return {result.IsSuccess(), result.StatusCode(), result.ErrorKind(), result.Error()};
  }

  std::string Version() const { return device::GetVersionText(); }
};

TEST_F(BackendApiClientTest, EveryOperationSendsItsVerbPathBodyAndToken) {
  const std::string v = device::GetVersionText();
  struct Case {
    const char* name;
    std::function<void(BackendApiClient&, BackendApiClientTest&)> call;
    std::string_view verb;
    std::string_view path;
    std::string body;  // empty: no body
    std::string bearer;
  };
  const std::vector<Case> cases = {
      {"registration with a code",
       [this](auto& api, auto&) { Run(api.RegisterAccountAsync({"a@x", " pw ", "Ann", "RU", "kind", "d1", "WEBSTORE", "", " 1 2-3 4"})); },
       "POST", routes::kRegisterWithCodePath,
       R"({"email":"a@x","password":" pw ","name":"Ann","code":"1234","device_id":"d1","store":"webstore","version":")" + v + R"("})", ""},
      {"registration without a code",
       [this](auto& api, auto&) { Run(api.RegisterAccountAsync({"a@x", "pw", "Ann", "RU", "kind", "d1", "other", " 3 ", "no digits"})); },
       "POST", routes::kRegisterPath,
       R"({"email":"a@x","password":"pw","name":"Ann","device_id":"d1","store":"desktop","version":"3"})", ""},
      {"loopback exchange",
       [this](auto& api, auto&) { Run(api.ExchangeLoopbackCodeAsync(" c1 ", "  ", " ver ")); },
       "POST", routes::kLoopbackExchangePath,
       R"({"code":"c1","redirect_uri":null,"device_id":"device-7","store":"desktop","version":")" + v + R"(","code_verifier":"ver"})", ""},
      {"PKCE code exchange",
       [this](auto& api, auto&) { Run(api.ExchangePkceCodeAsync(" cred ", " extra ")); },
       "POST", routes::kBrowserResultExchangePath,
       R"({"credential":"cred","credential_extra":"extra","device_id":"device-7","store":"desktop","version":")" + v + R"("})", ""},
      {"redirect code exchange",
       [this](auto& api, auto&) { Run(api.ExchangeRedirectCodeAsync(" c2 ", " http://127.0.0.1:9/r/ ")); },
       "POST", routes::kAuthorizationCodeExchangePath,
       R"({"code":"c2","redirect_uri":"http://127.0.0.1:9/r/","device_id":"device-7","store":"desktop","version":")" + v + R"(","code_verifier":null})", ""},
      {"registration code",
       [this](auto& api, auto&) { Run(api.RequestEmailCodeAsync(" a@x ", SignInProvider::Email)); },
       "POST", routes::kRegistrationCodePath, R"({"email":" a@x ","language":"ru"})", ""},
      {"reset code",
       [this](auto& api, auto&) { Run(api.RequestEmailCodeAsync("a@x", SignInProvider::PasswordReset)); },
       "POST", routes::kResetCodePath, R"({"email":"a@x","language":"ru"})", ""},
      {"reset code from a record",
       [this](auto& api, auto&) { Run(api.RequestResetCodeAsync(Confirmation(" a@x", ""))); },
       "POST", routes::kResetCodePath, R"({"email":" a@x","language":"ru"})", ""},
      {"code check",
       [this](auto& api, auto&) { Run(api.ConfirmResetCodeAsync(Confirmation("a@x", "12ab34", " "))); },
       "POST", routes::kCodeConfirmationPath, R"({"email":"a@x","code":"1234"})", ""},
      {"new password",
       [this](auto& api, auto&) { Run(api.ConfirmResetCodeAsync(Confirmation("a@x", "1234", " new "))); },
       "POST", routes::kCodeConfirmationPath, R"({"email":"a@x","code":"1234","new_password":" new "})", ""},
      {"sign-in",
       [this](auto& api, auto&) { Run(api.SignInWithPasswordAsync({" a@x", "pw ", "d2", " "})); },
       "POST", routes::kSignInPath,
       R"({"email":" a@x","password":"pw ","device_id":"d2","store":"desktop","version":")" + v + R"("})", ""},
      {"refresh",
       [this](auto& api, auto&) { Run(api.RefreshTokensAsync(" r1 ", " ", " desktop ")); },
       "POST", routes::kRefreshPath, R"({"refresh_token":"r1","device_id":null,"store":"desktop"})", ""},
      {"sign-out",
       [this](auto& api, auto&) { Run(api.RevokeSessionAsync(" r1 ")); },
       "POST", routes::kSignOutPath, R"({"refresh_token":" r1 "})", ""},
      {"account deletion",
       [this](auto& api, auto&) { Run(api.DeleteAccountAsync("tok")); },
       "DELETE", routes::kProfilePath, "", "tok"},
      {"country",
       [this](auto& api, auto&) { Run(api.UpdateCountryAsync(" DE ", "tok")); },
       "PATCH", routes::kCountryPath, R"({"country_code":"DE"})", "tok"},
      {"analytics identifier",
       [this](auto& api, auto&) { Run(api.RegisterAnalyticsIdAsync(" an1 ", "tok")); },
       "POST", routes::kAnalyticsIdPath, R"({"analytics_id":"an1"})", "tok"},
      {"device",
       [this](auto& api, auto&) { Run(api.RegisterDeviceAsync(DeviceInfo{"ru", " ", " WebStore ", " "}, "tok")); },
       "PUT", routes::kDevicePath,
       R"({"device_id":"device-7","store":"webstore","store_family":"browser","version":")" + v + R"("})", "tok"},
      {"user data",
       [this](auto& api, auto&) { Run(api.SaveUserDataAsync(engine::json::OrderedJson{{"z", 1}, {"a", " x "}}, "tok")); },
       "PUT", routes::kUpdatePath, R"({"z":1,"a":" x "})", "tok"},
      {"device check",
       [this](auto& api, auto&) { Run(api.CheckDeviceAsync("dev 1", "tok")); },
       "GET", routes::kDeviceCheckPath, "", "tok"},
      {"profile change",
       [this](auto& api, auto&) { Run(api.UpdateProfileAsync(TextPairRequest{" Ann ", ""}, "tok")); },
       "POST", routes::kProfileChangePath, R"({"first_name":"Ann","last_name":""})", "tok"},
      {"e-mail check",
       [this](auto& api, auto&) { Run(api.CheckEmailAsync("a b@x", "tok")); },
       "GET", routes::kLookupPath, "", "tok"},
      {"seen version",
       [this](auto& api, auto&) { Run(api.ReportSeenVersionAsync(2.5, "tok")); },
       "PATCH", routes::kNumericValuePath, R"({"value":2.5})", "tok"},
  };
  settings_->SetLanguageCode("");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Server().ClearLog();
    c.call(*api_, *this);
    ASSERT_EQ(Server().RequestCount(), 1u);
    const auto sent = Server().LastRequest();
    EXPECT_EQ(sent.method, c.verb);
    EXPECT_EQ(sent.path, c.path);
    EXPECT_EQ(sent.body, c.body);
    EXPECT_EQ(sent.Header("Authorization"), c.bearer.empty() ? "" : "Bearer " + c.bearer);
    EXPECT_EQ(sent.Header("Content-Type"), "application/json");
  }
  Server().ClearLog();
  Run(api_->CheckEmailAsync("a b@x", "tok"));
  EXPECT_EQ(Server().LastRequest().target, std::string(routes::kLookupPath) + "?email=a+b%40x");
  Run(api_->CheckEmailAsync("  ", ""));
  EXPECT_EQ(Server().LastRequest().target, routes::kLookupPath);
  Run(api_->CheckDeviceAsync("dev 1/é", "tok"));
  EXPECT_EQ(Server().LastRequest().target, std::string(routes::kDeviceCheckPath) + "?device_id=dev+1%2F%C3%A9");
}

TEST_F(BackendApiClientTest, RejectedInputFailsWithItsStatusAndSendsNothing) {
  using BA = BackendApiClient;
  struct Case {
    const char* name;
    std::function<Outcome(BackendApiClient&, BackendApiClientTest&)> call;
    std::int64_t status;
    std::string_view message;
  };
  const std::vector<Case> cases = {
      {"three-digit registration code", [this](auto& a, auto&) { return Outcome_(a.RegisterAccountAsync(WithCode("12-3"))); }, 400, BA::kRegistrationCodeText},
      {"five-digit registration code", [this](auto& a, auto&) { return Outcome_(a.RegisterAccountAsync(WithCode("12345"))); }, 400, BA::kRegistrationCodeText},
      {"blank loopback code", [this](auto& a, auto&) { return Outcome_(a.ExchangeLoopbackCodeAsync(" ", "r")); }, 400, BA::kMissingCodeText},
      {"blank credential", [this](auto& a, auto&) { return Outcome_(a.ExchangePkceCodeAsync("", "x")); }, 400, BA::kMissingCredentialText},
      {"blank authorization code", [this](auto& a, auto&) { return Outcome_(a.ExchangeRedirectCodeAsync(" ", "r")); }, 400, BA::kMissingCodeText},
      {"blank redirect", [this](auto& a, auto&) { return Outcome_(a.ExchangeRedirectCodeAsync("c", " ")); }, 400, BA::kMissingRedirectText},
      {"missing code record", [this](auto& a, auto&) { return Outcome_(a.RequestResetCodeAsync(std::nullopt)); }, 400, BA::kMissingEmailText},
      {"blank record address", [this](auto& a, auto&) { return Outcome_(a.RequestResetCodeAsync(Confirmation(" ", ""))); }, 400, BA::kMissingEmailText},
      {"missing confirmation", [this](auto& a, auto&) { return Outcome_(a.ConfirmResetCodeAsync(std::nullopt)); }, 400, BA::kMissingConfirmationText},
      {"blank confirmation code", [this](auto& a, auto&) { return Outcome_(a.ConfirmResetCodeAsync(Confirmation("a@x", " "))); }, 400, BA::kMissingConfirmationText},
      {"five confirmation digits", [this](auto& a, auto&) { return Outcome_(a.ConfirmResetCodeAsync(Confirmation("a@x", "12345"))); }, 400, BA::kConfirmationCodeText},
      {"letters only", [this](auto& a, auto&) { return Outcome_(a.ConfirmResetCodeAsync(Confirmation("a@x", "abcd"))); }, 400, BA::kConfirmationCodeText},
      {"blank refresh token", [this](auto& a, auto&) { return Outcome_(a.RefreshTokensAsync(" ", "d", "s")); }, 400, BA::kMissingRefreshTokenText},
      {"deletion without token", [this](auto& a, auto&) { return Outcome_(a.DeleteAccountAsync("")); }, 401, BA::kMissingAccessTokenText},
      {"country without token first", [this](auto& a, auto&) { return Outcome_(a.UpdateCountryAsync("", " ")); }, 401, BA::kMissingAccessTokenText},
      {"blank country", [this](auto& a, auto&) { return Outcome_(a.UpdateCountryAsync(" ", "tok")); }, 400, BA::kMissingCountryText},
      {"analytics without token first", [this](auto& a, auto&) { return Outcome_(a.RegisterAnalyticsIdAsync("", "")); }, 401, BA::kMissingAccessTokenText},
      {"blank analytics id", [this](auto& a, auto&) { return Outcome_(a.RegisterAnalyticsIdAsync(" ", "tok")); }, 400, BA::kMissingAnalyticsIdText},
      {"device without token first", [this](auto& a, auto&) { return Outcome_(a.RegisterDeviceAsync(std::nullopt, "")); }, 401, BA::kMissingAccessTokenText},
      {"missing device", [this](auto& a, auto&) { return Outcome_(a.RegisterDeviceAsync(std::nullopt, "tok")); }, 400, BA::kMissingDeviceText},
      {"missing profile change", [this](auto& a, auto&) { return Outcome_(a.UpdateProfileAsync(std::nullopt, "tok")); }, 400, BA::kMissingProfileText},
      {"blank first name", [this](auto& a, auto&) { return Outcome_(a.UpdateProfileAsync(TextPairRequest{" ", "B"}, "tok")); }, 400, BA::kMissingProfileText},
      {"seen version without token", [this](auto& a, auto&) { return Outcome_(a.ReportSeenVersionAsync(1, " ")); }, 401, BA::kMissingAccessTokenText},
      {"user data without token", [this](auto& a, auto&) { return Outcome_(a.SaveUserDataAsync(engine::json::OrderedJson::object(), " ")); }, 401, BA::kMissingAccessTokenText},
      {"device check without token first", [this](auto& a, auto&) { return Outcome_(a.CheckDeviceAsync("", "")); }, 401, BA::kMissingAccessTokenText},
      {"blank device identifier", [this](auto& a, auto&) { return Outcome_(a.CheckDeviceAsync(" ", "tok")); }, 400, BA::kMissingDeviceIdText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto outcome = c.call(*api_, *this);
    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.kind, ApiErrorKind::Http);
    EXPECT_EQ(outcome.error, c.message);
  }
  EXPECT_EQ(Server().RequestCount(), 0u);
  // Already completed: nothing was awaited.
  EXPECT_TRUE(api_->RequestResetCodeAsync(std::nullopt).IsCompleted());
}

TEST_F(BackendApiClientTest, TheCodeLanguageIsRussianOrEnglish) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {" RU ", "ru"}, {"en", "en"}, {"", "ru"}, {"  ", "ru"}, {"de", "en"}, {"EN-gb", "en"}};
  for (const auto& [setting, sent] : cases) {
    SCOPED_TRACE(setting);
    settings_->SetLanguageCode(setting);
    Run(api_->RequestEmailCodeAsync("a@x", SignInProvider::Email));
    EXPECT_EQ(Json::parse(Server().LastRequest().body)["language"], sent);
  }
}

TEST_F(BackendApiClientTest, MessageOperationsReplyWithTheirOwnMessage) {
  // Any reply counts and is not read; the four code and sign-out operations
  // report 204 on every success.
  auto deleted = Run(api_->DeleteAccountAsync("tok"));
  ASSERT_TRUE(deleted.IsSuccess());
  EXPECT_EQ(deleted.Value(), (ApiMessageResponse{true, std::string(BackendApiClient::kAccountDeletedText)}));
  EXPECT_EQ(deleted.StatusCode(), 200);
  auto signedOut = Run(api_->RevokeSessionAsync("r"));
  EXPECT_EQ(signedOut.Value().Message, BackendApiClient::kSignedOutText);
  EXPECT_EQ(signedOut.StatusCode(), 204);

  Server().On("POST", std::string(routes::kSignOutPath), ScriptedReply::Status(204));
  EXPECT_EQ(Run(api_->RevokeSessionAsync("r")).StatusCode(), 204);

  // An unreadable answer with status 200 is passed on.
  Server().On("POST", std::string(routes::kSignOutPath), ScriptedReply::Text("<html>", 200));
  auto unreadable = Run(api_->RevokeSessionAsync("r"));
  EXPECT_FALSE(unreadable.IsSuccess());
  EXPECT_EQ(unreadable.StatusCode(), 200);
  EXPECT_EQ(unreadable.ErrorKind(), ApiErrorKind::Exception);

  // The update hands back the reply's own record.
  auto updated = Run(api_->SaveUserDataAsync(engine::json::OrderedJson::object(), "tok"));
  EXPECT_EQ(updated.Value(), (ApiMessageResponse{true, "m"}));

  // Failed sends pass through unchanged.
  Server().On("POST", std::string(routes::kSignOutPath), ScriptedReply::Json(R"({"message":"gone"})", 410));
  auto refused = Run(api_->RevokeSessionAsync("r"));
  EXPECT_EQ(refused.StatusCode(), 410);
  EXPECT_EQ(refused.ErrorKind(), ApiErrorKind::Http);
  addresses_->PrimaryBaseUrl = addresses_->SecondaryBaseUrl = LocalHttpServer::RefusedUrl("");
  EXPECT_EQ(Run(api_->RevokeSessionAsync("r")).ErrorKind(), ApiErrorKind::Network);
}

TEST_F(BackendApiClientTest, TokenRepliesNeedBothTokensAndOnlyTwoExchangesKeepTheNewUserFlag) {
  EXPECT_EQ(Run(api_->ExchangeLoopbackCodeAsync("c", "r")).Value(), (AuthSession{"acc", "ref", true}));
  EXPECT_EQ(Run(api_->ExchangePkceCodeAsync("c", "")).Value(), (AuthSession{"acc", "ref", true}));
  EXPECT_EQ(Run(api_->ExchangeRedirectCodeAsync("c", "r")).Value(), (AuthSession{"acc", "ref", false}));
  EXPECT_EQ(Run(api_->SignInWithPasswordAsync({})).Value(), (AuthSession{"acc", "ref", false}));

  const std::vector<std::string> incomplete = {
      R"({"is_new_user":true})", R"({"tokens":{"access_token":"a","refresh_token":" "}})",
      R"({"tokens":{"access_token":"","refresh_token":"r"}})", "null"};
  for (const auto& reply : incomplete) {
    SCOPED_TRACE(reply);
    Server().On("POST", "/api/auth/*", ScriptedReply::Json(reply, 201));
    auto signedIn = Run(api_->SignInWithPasswordAsync({}));
    EXPECT_FALSE(signedIn.IsSuccess());
    EXPECT_EQ(signedIn.Error(), BackendApiClient::kSignInTokensText);
    EXPECT_EQ(signedIn.StatusCode(), 201);
    EXPECT_EQ(signedIn.ErrorKind(), ApiErrorKind::Exception);
  }
  Server().On("POST", std::string(routes::kRefreshPath), ScriptedReply::Json(R"({"access_token":"a2"})"));
  EXPECT_EQ(Run(api_->RefreshTokensAsync("r", "", "")).Error(), BackendApiClient::kRefreshTokensText);
  Server().On("POST", std::string(routes::kRefreshPath),
              ScriptedReply::Json(R"({"access_token":"a2","refresh_token":"r2","is_new_user":true})"));
  EXPECT_EQ(Run(api_->RefreshTokensAsync("r", "", "")).Value(), (AuthSession{"a2", "r2", false}));
}

TEST_F(BackendApiClientTest, TheDeviceRegistrationKeepsTheSentLanguageAndTheWholeId) {
  auto registered = Run(api_->RegisterDeviceAsync(DeviceInfo{"ru", "mine", "desktop", "4"}, "tok"));
  ASSERT_TRUE(registered.IsSuccess()) << registered.Error();
  EXPECT_EQ(registered.Value(), (DeviceRegistration{1099511627777, "ru", "", "srv-dev", "desktop", "t1", false}));
  EXPECT_EQ(Json::parse(Server().LastRequest().body)["device_id"], "mine");

  Server().On("PUT", std::string(routes::kDevicePath), ScriptedReply::Json(R"({"id":5,"device_id":" "})"));
  auto incomplete = Run(api_->RegisterDeviceAsync(DeviceInfo{}, "tok"));
  EXPECT_EQ(incomplete.Error(), BackendApiClient::kDeviceReplyText);
  EXPECT_EQ(incomplete.ErrorKind(), ApiErrorKind::Exception);
  EXPECT_EQ(incomplete.StatusCode(), 200);
}

TEST_F(BackendApiClientTest, TheDeviceCheckReadsItsFlag) {
  struct Case {
    ScriptedReply reply;
    bool registered;
  };
  const std::vector<Case> cases = {
      {ScriptedReply::Json(R"({"registered":true})"), true},
      {ScriptedReply::Json(R"({"registered":false})"), false},
      {ScriptedReply::Json("{}"), false},
  };
  for (const auto& [reply, registered] : cases) {
    Server().On("GET", std::string(routes::kDeviceCheckPath), reply);
    auto checked = Run(api_->CheckDeviceAsync("dev", "tok"));
    ASSERT_TRUE(checked.IsSuccess()) << checked.Error();
    EXPECT_EQ(checked.Value().Registered, registered);
  }
}

TEST(AccountBodiesTest, StoreFamiliesFollowTheStoreName) {
  EXPECT_EQ(BackendApiClient::StoreFamilyOf(" Desktop "), BackendApiClient::kDesktopFamily);
  EXPECT_EQ(BackendApiClient::StoreFamilyOf("webstore"), BackendApiClient::kWebFamily);
  EXPECT_EQ(BackendApiClient::StoreFamilyOf(""), BackendApiClient::kOtherFamily);
}

}  // namespace
}  // namespace velmora::testing
