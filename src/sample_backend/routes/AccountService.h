#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "sample_backend/routes/AccountStore.h"
#include "sample_backend/routes/OperatorLog.h"
#include "sample_backend/routes/PasswordHasher.h"
#include "sample_backend/routes/RateLimiter.h"
#include "sample_backend/routes/RouteMessages.h"
#include "sample_backend/routes/Clocks.h"
#include "sample_backend/routes/TokenSigner.h"

namespace velmora::sample_backend {

struct AccountPolicy {
  std::int64_t accessTokenSeconds = 900;
  std::int64_t refreshTokenSeconds = 30 * 24 * 3600;
  std::int64_t codeSeconds = 600;
  std::int64_t browserCodeSeconds = 300;
  // Wrong tries one code allows; the last one removes it.
  int maxWrongCodeTries = 5;
  std::size_t minPasswordLength = 6;
  // Guessing. A code is one of 10,000: an address allows 10 wrong tries a day
  // across all the codes it is sent, so a day of guessing finds one with a
  // chance of 1 in 1,000; a client (its network address) may guess for few
  // addresses. A try that turns out right does not count.
  RateLimit codeTriesPerAddress{10, 24 * 3600};
  RateLimit codeTriesPerClient{30, 3600};
  // Code requests (each one a mail): the client's resend waits a minute.
  RateLimit codeRequestsPerAddress{5, 3600};
  RateLimit codeRequestsPerClient{20, 3600};
  // Password checks (sign-in, the authorize page) that failed.
  RateLimit passwordTriesPerAddress{20, 900};
  RateLimit passwordTriesPerClient{30, 900};
  // Expired codes, refresh tokens and limit windows are removed this often.
  std::int64_t sweepSeconds = 3600;
  // Browser sign-in codes waiting for their exchange, at most.
  std::size_t maxBrowserCodes = 10'000;
};

// The account routes: registration with codes, e-mail and browser sign-in,
// token refresh, sign-out, deletion, the profile (read, name, seen version),
// country, analytics id, device (registration and check), and the e-mail
// check. The one implementation of them: velmora-backend serves it over its
// database file, the test backend over an in-memory database. Thread-safe; the store serialises its own work
// and password hashing runs outside it.
//
// No answer tells an outsider which addresses have accounts: the e-mail check,
// both code requests and both registrations answer the same for every
// address, a password is checked as long for an unknown address as for an
// account's, and a taken address is refused (409 email_taken) only with the
// registration code its owner received.
//
// Sessions: a sign-in starts a session whose refresh tokens are good for one
// use each; its access tokens carry the session and work only while it lasts.
// Sign-out, a password reset and the replay of a used refresh token end it.
class AccountService {
 public:
  AccountService(AccountStore& store, const PasswordHasher& hasher, const TokenSigner& signer, AccountPolicy policy,
                 SecondsClock clock, OperatorLog log);

  // The route for the request's verb and path; none when no account route serves it.
  std::optional<RouteResponse> Route(const RouteRequest& request);

  // The account that signed the request's bearer token; none for a missing,
  // forged or expired token, one of an ended session, or an account deleted since.
  std::optional<Account> Authenticate(const RouteRequest& request);
  // Whether the account holds the staff role (routes::kStaffRole).
  static bool IsStaff(const Account& account);
  // Whether the request's route checks or hashes a password (slow on purpose).
  static bool HashesPassword(const RouteRequest& request);

  // Removes expired codes, refresh tokens, browser codes and limit windows.
  // Route does it at most every policy.sweepSeconds by itself.
  void Sweep();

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
  std::string IssueCode(std::string_view email, CodePurpose purpose, CodeNotice notice,
                        const PendingRegistration& pending = {});
  // A new session's tokens, or the next ones of `session`: the reply
  // {tokens: {access, refresh}, is_new_user}, or the bare pair.
  std::string IssueTokens(std::int64_t accountId, std::string session, bool newUser, bool wrapped);
  // The confirmed account of a registration whose code was right; 409 when
  // the address has one already.
  RouteResponse CreateConfirmedAccount(const std::string& email, std::string passwordHash, std::string name);
  RouteResponse CodeFailure(CodeCheck check) const;
  // The refusal of a password too short or too long; none for a good one.
  std::optional<RouteResponse> PasswordProblem(std::string_view password) const;

  // One try of each limiter, all or none; false when one of them is used up.
  using Tries = std::initializer_list<std::pair<RateLimiter*, std::string_view>>;
  static bool TakeTries(Tries tries);
  static void GiveBackTries(Tries tries);
  // A code check within the guessing limits: 429 when the address or the
  // client has no tries left; a wrong code counts, a right one does not.
  CodeCheck CheckCodeLimited(const RouteRequest& request, std::string_view email, CodePurpose purpose,
                             std::string_view code, bool consume, bool& limited);
  // Whether the password is the stored hash's; without one, a made-up hash
  // is checked all the same, so that the answer takes as long.
  bool PasswordMatches(std::string_view password, const std::string* storedHash);
  void SweepWhenDue();

  AccountStore& store_;
  const PasswordHasher& hasher_;
  const TokenSigner& signer_;
  AccountPolicy policy_;
  SecondsClock clock_;
  OperatorLog log_;

  RateLimiter codeTriesByAddress_;
  RateLimiter codeTriesByClient_;
  RateLimiter codeRequestsByAddress_;
  RateLimiter codeRequestsByClient_;
  RateLimiter passwordTriesByAddress_;
  RateLimiter passwordTriesByClient_;
  std::once_flag dummyHashMade_;
  std::string dummyHash_;
  std::atomic<std::int64_t> nextSweep_{0};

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
