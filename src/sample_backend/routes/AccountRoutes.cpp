/*
 * Answers the account calls of the sample backend. RouteAccountRequest picks a handler by verb and
 * path, and the handlers keep everything in AccountBackendState, holding nothing themselves. The
 * browser sign-in takes two requests: HandleAuthorize redirects with a code, and
 * HandleCodeExchange trades that code for tokens. Password sign-in and refresh end in the same
 * IssueTokens call.
 */
#include "sample_backend/routes/AccountRoutes.h"

#include "backend/AccountBodies.h"
#include "backend/AccountReplies.h"
#include "backend/BackendRecords.h"
#include "backend/BackendRoutes.h"
#include "engine/core/Crypto.h"
#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "engine/web/Url.h"

namespace velmora::sample_backend {
namespace {

namespace text = engine::text;

template <class T>
std::optional<T> ReadBody(const RouteRequest& request) {
  // A blank body counts as no body, so each handler decides what that means: most answer 400,
  // while sign-out accepts it.
  if (text::IsBlank(request.body)) return std::nullopt;
  return engine::json::TryDeserialize<T>(request.body);
}

// Used where the reply carries the new-user flag; HandleRefresh builds its own reply without it.
RouteResponse TokenReply(const AccountBackendState::TokenPair& pair, bool isNewUser) {
  TokenPairResponse reply{RefreshTokenResponse{pair.accessToken, pair.refreshToken}, isNewUser};
  return RouteResponse::Json(engine::json::Serialize(reply));
}

RouteResponse Ok(std::string_view message) {
  return RouteResponse::Json(engine::json::Serialize(ApiMessageResponse{true, std::string(message)}));
}

bool Authorised(const RouteRequest& request, const AccountBackendState& state) {
  return state.AccountOfAccessToken(request.BearerToken()).has_value();
}

}  // namespace

RouteResponse HandleAuthorize(const RouteRequest& request, AccountBackendState& state) {
  namespace oauth = routes::oauth;
  const auto redirect = request.QueryValue(oauth::kRedirectUri).value_or("");
  // Only a loopback redirect with a port is accepted, as a native application listening on its own
  // machine uses. The check comes first because later steps send the browser to this address.
  if (!redirect.starts_with("http://127.0.0.1:")) return RouteResponse::Error(400, "invalid_request");
  const auto method = request.QueryValue(oauth::kCodeChallengeMethod).value_or("");
  const auto challenge = request.QueryValue(oauth::kCodeChallenge).value_or("");
  // A request without a challenge passes whatever its method; with one, the method must be S256,
  // the only transformation HandleCodeExchange can verify.
  if (!challenge.empty() && method != "S256") return RouteResponse::Error(400, "invalid_request");
  // No sign-in form is shown: the code belongs to whoever SetBrowserUser named. The values follow
  // the field order of IssuedCode.
  auto code = state.IssueCode({redirect, challenge, method, state.BrowserUser()});
  // The redirect may carry its own query: one ending in "/cb" continues with "?", one ending in
  // "/cb?x=1" with "&".
  auto location = redirect + (redirect.find('?') == std::string::npos ? "?" : "&") + std::string(oauth::kCode) + "=" +
                  engine::url::EscapeDataString(code);
  // Returned as the client sent it, so that it can match the answer to its request; left out when
  // none was sent.
  if (auto sentState = request.QueryValue(oauth::kState)) {
    location += "&" + std::string(oauth::kState) + "=" + engine::url::EscapeDataString(*sentState);
  }
  return RouteResponse::Redirect(std::move(location));
}

RouteResponse HandleCodeExchange(const RouteRequest& request, AccountBackendState& state, bool newUserFlag) {
  auto body = ReadBody<CodeExchangeBody>(request);
  if (!body || text::IsBlank(body->Code)) return RouteResponse::Error(400, "invalid_request");
  // The code is used up before the checks below, so an exchange that fails on the redirect or the
  // verifier needs a new authorisation.
  auto issued = state.TakeCode(body->Code);
  // An absent redirect is compared as an empty one, which cannot equal that of a code issued by
  // HandleAuthorize.
  if (!issued || issued->redirectUri != body->RedirectUri.value_or("")) return RouteResponse::Error(400, "invalid_grant");
  if (!issued->codeChallenge.empty()) {
    const auto verifier = body->CodeVerifier.value_or("");
    // The PKCE proof: the verifier's SHA-256 in base64url must equal the challenge kept with the
    // code. An empty verifier is refused outright.
    if (verifier.empty() || engine::crypto::Base64UrlEncode(engine::crypto::Sha256(verifier)) != issued->codeChallenge) {
      return RouteResponse::Error(400, "invalid_grant");
    }
  }
  // Looked up before AddAccount, otherwise the user would never count as new.
  const bool created = !state.FindAccount(issued->email).has_value();
  if (created) state.AddAccount({issued->email, {}, {}});
  // True only for a first sign-in through the loopback exchange; the other exchange path passes
  // false and reports no new user.
  return TokenReply(state.IssueTokens(issued->email), newUserFlag && created);
}

RouteResponse HandleSignIn(const RouteRequest& request, AccountBackendState& state) {
  auto body = ReadBody<SignInBody>(request);
  if (!body) return RouteResponse::Error(400, "The body is not a sign-in");
  auto account = state.FindAccount(body->Email);
  // An unknown address and a wrong password get the same reply, so the client cannot tell them
  // apart.
  if (!account || account->password != body->Password) {
    return RouteResponse::Error(401, routes::keywords::kInvalidCredentials);
  }
  return TokenReply(state.IssueTokens(account->email), false);
}

RouteResponse HandleRefresh(const RouteRequest& request, AccountBackendState& state) {
  auto body = ReadBody<RefreshBody>(request);
  if (!body || text::IsBlank(body->RefreshToken)) return RouteResponse::Error(400, "The refresh token is missing");
  // Taking the token out makes refresh tokens single-use: the client must store the new pair,
  // since sending the old token again gives 401.
  auto email = state.TakeRefreshToken(body->RefreshToken);
  if (!email) return RouteResponse::Error(401, "The refresh token is not valid");
  auto pair = state.IssueTokens(*email);
  return RouteResponse::Json(engine::json::Serialize(RefreshTokenResponse{pair.accessToken, pair.refreshToken}));
}

RouteResponse HandleSignOut(const RouteRequest& request, AccountBackendState& state) {
  auto body = ReadBody<SignOutBody>(request);
  // The result is ignored: signing out twice, or with an unreadable body, still answers 204.
  if (body) state.RevokeRefreshToken(body->RefreshToken);
  return RouteResponse::Empty(204);
}

RouteResponse HandleRegistration(const RouteRequest& request, AccountBackendState& state, bool withCode) {
  std::string email, password, name;
  if (withCode) {
    auto body = ReadBody<RegistrationWithCodeBody>(request);
    // The code must be exactly four bytes long: "123" gives 400.
    if (!body || body->Code.size() != 4) return RouteResponse::Error(400, "The code is not valid");
    email = body->Email, password = body->Password, name = body->Name;
  } else {
    auto body = ReadBody<RegistrationBody>(request);
    if (!body) return RouteResponse::Error(400, "The body is not a registration");
    email = body->Email, password = body->Password, name = body->Name;
  }
  if (text::IsBlank(email)) return RouteResponse::Error(400, "The e-mail address is missing");
  // Checked before AddAccount, which would overwrite the existing account and its password.
  if (state.FindAccount(email)) return RouteResponse::Error(409, "The account exists");
  state.AddAccount({email, password, name});
  return Ok("Registered");
}

RouteResponse HandleCodeRequest(const RouteRequest& request, AccountBackendState& state) {
  auto body = ReadBody<CodeRequestBody>(request);
  if (!body || text::IsBlank(body->Email)) return RouteResponse::Error(400, "The e-mail address is missing");
  // The path is kept because registration and reset codes share this handler; it tells the two
  // apart in CodeRequests.
  state.AddCodeRequest({request.path, *body});
  return RouteResponse::Empty(204);
}

RouteResponse HandleDevice(const RouteRequest& request, AccountBackendState& state) {
  if (!Authorised(request, state)) return RouteResponse::Error(401, "Sign-in required");
  auto body = ReadBody<DeviceBody>(request);
  if (!body) return RouteResponse::Error(400, "The body is not a device");
  state.AddDevice({*body, request.BearerToken()});
  // Counted after AddDevice, so the first device gets 1 + 2^40 = 1099511627777. Such an id does
  // not fit in 32 bits, so clients have to read it as a 64-bit number.
  DeviceRegistrationResponse reply{static_cast<std::int64_t>(state.Devices().size()) + (std::int64_t{1} << 40),
                                   body->DeviceId,
                                   body->StoreName,
                                   body->StoreFamily,
                                   "2026-01-01T00:00:00Z",
                                   "00000000-0000-0000-0000-000000000001"};
  return RouteResponse::Json(engine::json::Serialize(reply));
}

std::optional<RouteResponse> RouteAccountRequest(const RouteRequest& request, AccountBackendState& state) {
  const auto& path = request.path;
  const auto& verb = request.method;
  if (verb == "GET" && path == routes::kAuthorizePath) return HandleAuthorize(request, state);
  // Other verbs, HEAD for instance, are left unanswered here whatever their path.
  if (verb != "POST" && verb != "PUT" && verb != "PATCH" && verb != "DELETE" && verb != "GET") return std::nullopt;
  if (verb == "POST") {
    if (path == routes::kLoopbackExchangePath) return HandleCodeExchange(request, state, true);
    if (path == routes::kAuthorizationCodeExchangePath) return HandleCodeExchange(request, state, false);
    if (path == routes::kSignInPath) return HandleSignIn(request, state);
    if (path == routes::kRefreshPath) return HandleRefresh(request, state);
    if (path == routes::kSignOutPath) return HandleSignOut(request, state);
    if (path == routes::kRegisterPath) return HandleRegistration(request, state, false);
    if (path == routes::kRegisterWithCodePath) return HandleRegistration(request, state, true);
    if (path == routes::kRegistrationCodePath || path == routes::kResetCodePath) {
      return HandleCodeRequest(request, state);
    }
    // Confirms without reading the body.
    if (path == routes::kCodeConfirmationPath) return RouteResponse::Empty(204);
  }
  if (verb == "PUT" && path == routes::kDevicePath) return HandleDevice(request, state);
  if (verb == "DELETE" && path == routes::kProfilePath) {
    // The removal doubles as the sign-in check: it fails for an unknown token, so repeating the
    // deletion with the same token gives 401.
    if (!state.RemoveAccountOf(request.BearerToken())) return RouteResponse::Error(401, "Sign-in required");
    return Ok("Deleted");
  }
  // The other authorised calls: accepted from a signed-in user.
  const bool authorisedCall = (verb == "PATCH" && (path == routes::kCountryPath || path == routes::kNumericValuePath)) ||
                              (verb == "POST" && (path == routes::kAnalyticsIdPath || path == routes::kProfileChangePath)) ||
                              (verb == "PUT" && path == routes::kUpdatePath);
  // These calls share one fixed acknowledgement, and their bodies are not read.
  if (authorisedCall) {
    if (!Authorised(request, state)) return RouteResponse::Error(401, "Sign-in required");
    return Ok("Stored");
  }
  if (verb == "GET" && path == routes::kLookupPath) {
    auto email = request.QueryValue(routes::kLookupQueryKey);
    // Needs no sign-in. Without the query value the reply holds no answer at all, which differs
    // from false for an unknown address.
    LookupResponse reply{email ? std::optional<bool>(state.FindAccount(*email).has_value()) : std::nullopt};
    return RouteResponse::Json(engine::json::Serialize(reply));
  }
  // No verb and path pair matched; the empty result tells the caller that this is not an account
  // request, as opposed to an error reply.
  return std::nullopt;
}

}  // namespace velmora::sample_backend
