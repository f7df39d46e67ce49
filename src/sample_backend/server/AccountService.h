#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "sample_backend/routes/RouteMessages.h"
#include "sample_backend/server/AccountStore.h"
#include "sample_backend/server/PasswordHasher.h"
#include "sample_backend/server/TokenSigner.h"

namespace velmora::sample_backend {

// The time in seconds since 1970-01-01 UTC.
using SecondsClock = std::function<std::int64_t()>;
// Where the server writes what it tells its operator (the codes, since there
// is no mail here).
using OperatorLog = std::function<void(std::string_view line)>;

struct AccountPolicy {
  std::int64_t accessTokenSeconds = 900;
  std::int64_t refreshTokenSeconds = 30 * 24 * 3600;
  std::int64_t codeSeconds = 600;
  std::int64_t browserCodeSeconds = 300;
  int maxWrongCodeTries = 5;
  std::size_t minPasswordLength = 6;
};

// The account routes: registration with codes, e-mail and browser sign-in,
// token refresh, sign-out, deletion, profile and device. Thread-safe; the
// store serialises its own work and password hashing runs outside it.
class AccountService {
 public:
  AccountService(AccountStore& store, const PasswordHasher& hasher, const TokenSigner& signer, AccountPolicy policy,
                 SecondsClock clock, OperatorLog log);

  // The route for the request's verb and path; none when no account route serves it.
  std::optional<RouteResponse> Route(const RouteRequest& request);

  // The account that signed the request's bearer token; none for a missing,
  // forged or expired token, or an account deleted since.
  std::optional<Account> Authenticate(const RouteRequest& request);

 private:
  RouteResponse RequestCode(const RouteRequest& request, CodePurpose purpose);
  RouteResponse Register(const RouteRequest& request, bool withCode);
  RouteResponse ConfirmCode(const RouteRequest& request);
  RouteResponse SignIn(const RouteRequest& request);
  RouteResponse Refresh(const RouteRequest& request);
  RouteResponse SignOut(const RouteRequest& request);
  RouteResponse ExchangeBrowserCode(const RouteRequest& request, bool requireRedirect);
  RouteResponse AuthorizePage(const RouteRequest& request);
  RouteResponse AuthorizeSubmit(const RouteRequest& request);
  RouteResponse Authorized(const RouteRequest& request);

  std::string IssueCode(std::string_view email, CodePurpose purpose);
  // The session reply: {tokens: {access, refresh}, is_new_user}; or the bare pair.
  std::string IssueTokens(std::int64_t accountId, bool newUser, bool wrapped);
  RouteResponse CodeFailure(CodeCheck check) const;
  // The refusal of a password too short or too long; none for a good one.
  std::optional<RouteResponse> PasswordProblem(std::string_view password) const;

  AccountStore& store_;
  const PasswordHasher& hasher_;
  const TokenSigner& signer_;
  AccountPolicy policy_;
  SecondsClock clock_;
  OperatorLog log_;

  // Browser sign-in codes live only in memory: they last minutes.
  struct BrowserCode {
    std::int64_t accountId = 0;
    std::string redirectUri;
    std::string codeChallenge;
    std::int64_t expiresAt = 0;
    bool newUser = false;
  };
  mutable std::mutex mutex_;
  std::map<std::string, BrowserCode, std::less<>> browserCodes_;
};

}  // namespace velmora::sample_backend
