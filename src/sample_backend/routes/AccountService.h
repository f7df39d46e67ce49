#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "sample_backend/routes/RouteMessages.h"
#include "sample_backend/routes/AccountStore.h"
#include "sample_backend/routes/PasswordHasher.h"
#include "sample_backend/routes/TokenSigner.h"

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
// token refresh, sign-out, deletion, the profile (read, name, seen version),
// country, analytics id, device, and the e-mail check. The one implementation
// of them: velmora-backend serves it over its database file, the test backend
// over an in-memory database. Thread-safe; the store serialises its own work
// and password hashing runs outside it.
//
// No answer tells an outsider which addresses have accounts: the e-mail check
// and both code requests answer the same for every address, and a taken
// address is refused (409 email_taken) only with the registration code its
// owner received.
class AccountService {
 public:
  AccountService(AccountStore& store, const PasswordHasher& hasher, const TokenSigner& signer, AccountPolicy policy,
                 SecondsClock clock, OperatorLog log);

  // The route for the request's verb and path; none when no account route serves it.
  std::optional<RouteResponse> Route(const RouteRequest& request);

  // The account that signed the request's bearer token; none for a missing,
  // forged or expired token, or an account deleted since.
  std::optional<Account> Authenticate(const RouteRequest& request);
  // Whether the account holds the staff role (routes::kStaffRole).
  static bool IsStaff(const Account& account);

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
  RouteResponse CheckEmail(const RouteRequest& request) const;
  RouteResponse Authorized(const RouteRequest& request);

  // What the operator log (the stand-in for the mail) says of a new code.
  enum class CodeNotice {
    // The code, for the address's owner.
    Mailed,
    // The code, and that the address has an account already.
    AccountExists,
    // Only that the address has no account; the code is kept, never shown.
    Withheld,
  };
  std::string IssueCode(std::string_view email, CodePurpose purpose, CodeNotice notice = CodeNotice::Mailed);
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
