/*
 * Serves the account routes and the browser sign-in page: it registers accounts, checks mailed
 * codes and passwords, and hands out token pairs. Route picks a handler by verb and path; the
 * handler reads the body into a record, normalises its fields, takes tries from the rate limiters,
 * asks the store and builds the answer. Sign-in, refresh and the browser-code exchange all end in
 * IssueTokens, and the access tokens made there are what Authenticate later checks for the routes
 * behind Authorized. Durable state goes through the store, while browser codes sit in a map of
 * this object guarded by mutex_. Where passwords or codes are tested, tries are taken before the
 * test and given back afterwards if they were no wrong guess, an order that parallel requests
 * depend on.
 */
#include "sample_backend/routes/AccountService.h"

#include <cmath>
#include <cstdio>

#include "backend/AccountBodies.h"
#include "backend/AccountReplies.h"
#include "backend/BackendRecords.h"
#include "backend/BackendRoutes.h"
#include "backend/PkceChallenge.h"
#include "engine/core/Crypto.h"
#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "engine/web/Url.h"
#include "sample_backend/routes/LoopbackRedirect.h"
#include "sample_backend/routes/SignInPage.h"

namespace velmora::sample_backend {
namespace {

namespace crypto = engine::crypto;
namespace text = engine::text;
using engine::json::Json;
using engine::json::OrderedJson;

// Has to agree with IssueCode, which reduces its number modulo 10000 and prints it with four
// places; a change on one side alone would make every issued code fail the length check.
constexpr std::size_t kCodeDigits = 4;
// Counted in bytes. It bounds addresses, passwords, names, device ids and analytics ids before
// they reach the hasher or the store.
constexpr std::size_t kMaxFieldLength = 512;

namespace oauth = routes::oauth;

// The body read as the client's record; none for a body that is no JSON
// object or whose members do not fit the record.
template <class T>
std::optional<T> ReadBody(const RouteRequest& request) {
  // The first parse only establishes that the top level is an object, so an array or a bare string
  // is refused before the typed read. The record is then read from the raw text a second time.
  auto document = engine::json::TryParse(request.body);
  if (!document || !document->is_object()) return std::nullopt;
  return engine::json::TryDeserialize<T>(request.body);
}

// Built once and copied into the answer by each handler whose ReadBody gives none.
const RouteResponse kNotAnObject = RouteResponse::Error(400, "The body is not a JSON object of the expected form");

// The result is the key for store lookups and for the per-address limiters alike. Every handler
// must normalise before either use, or a change of case would count as a new address with fresh
// tries.
std::string NormalEmail(std::string_view email) { return text::ToLower(text::Trim(email)); }

// One '@' with text on both sides, and no space or control character (a NUL
// would make a second account whose address reads as another's).
bool LooksLikeEmail(std::string_view email) {
  auto at = email.find('@');
  // Position 0 means nothing stands before the '@'. For "a@" the position is 1 and the size 2, so
  // 1 + 1 >= 2 refuses the missing right side.
  if (at == std::string_view::npos || at == 0 || at + 1 >= email.size() || email.size() > kMaxFieldLength) return false;
  // Read as unsigned so that bytes of 0x80 and above, as in UTF-8 letters, pass. Where char is
  // signed they would be negative and fall under the 0x20 test.
  for (unsigned char c : email) {
    if (c <= 0x20 || c == 0x7f) return false;
  }
  return true;
}

// Lets people type a code with separators: "12-34" becomes "1234". The callers check the length
// afterwards, so "12 3" becomes "123" and is refused.
std::string DigitsOf(std::string_view code) {
  std::string digits;
  for (char c : code) {
    if (c >= '0' && c <= '9') digits.push_back(c);
  }
  return digits;
}

// The store is handed this hash, not the refresh token itself. IssueTokens, Refresh and SignOut
// must hash the same text, which is why the latter two trim the token first.
std::string TokenHash(std::string_view token) { return crypto::Sha256Hex(token); }

std::string MessageReply(std::string_view message) {
  return engine::json::Serialize(ApiMessageResponse{true, std::string(message)});
}

// 32 random bytes, that is 256 bits, in a form that fits a URL. It serves as refresh token, as
// browser code and as the throwaway password behind the dummy hash.
std::string RandomToken() { return crypto::Base64UrlEncode(crypto::RandomBytes(32)); }

// What a client that used up a limit hears.
const RouteResponse kTooManyTries = RouteResponse::Error(429, "Too many attempts: wait a while and try again");
const RouteResponse kTooManyCodes = RouteResponse::Error(429, "Too many codes asked for: wait a while and ask again");

}  // namespace

// The limiters and nextSweep_ are initialised from policy_ and clock_, and C++ initialises members
// in the order the class declares them, so those two must be declared first. They read clock_ and
// not the parameter, which has been moved from by then. The first sweep is due one full interval
// after construction.
AccountService::AccountService(AccountStore& store, const PasswordHasher& hasher, const TokenSigner& signer,
                               AccountPolicy policy, SecondsClock clock, OperatorLog log)
    : store_(store),
      hasher_(hasher),
      signer_(signer),
      policy_(policy),
      clock_(std::move(clock)),
      log_(std::move(log)),
      codeTriesByAddress_(policy_.codeTriesPerAddress, clock_),
      codeTriesByClient_(policy_.codeTriesPerClient, clock_),
      codeRequestsByAddress_(policy_.codeRequestsPerAddress, clock_),
      codeRequestsByClient_(policy_.codeRequestsPerClient, clock_),
      passwordTriesByAddress_(policy_.passwordTriesPerAddress, clock_),
      passwordTriesByClient_(policy_.passwordTriesPerClient, clock_),
      nextSweep_(clock_() + policy_.sweepSeconds) {}

// Tells a caller from verb and path alone whether a request may reach the password hasher; the
// body is not looked at, so a code confirmation counts even if it sets no password. A new route
// that hashes or verifies a password belongs in this list too.
bool AccountService::HashesPassword(const RouteRequest& request) {
  if (request.method != "POST") return false;
  const auto& path = request.path;
  return path == routes::kSignInPath || path == routes::kRegisterPath || path == routes::kRegisterWithCodePath ||
         path == routes::kCodeConfirmationPath || path == routes::kAuthorizePath;
}

void AccountService::SweepWhenDue() {
  auto due = nextSweep_.load();
  const auto now = clock_();
  // The exchange succeeds for one thread per due time: it moves nextSweep_ forward, and a thread
  // that loaded the same old value then fails and returns. With a sweep due at 100, two requests
  // at 105 lead to one sweep.
  if (now < due || !nextSweep_.compare_exchange_strong(due, now + policy_.sweepSeconds)) return;
  Sweep();
}

void AccountService::Sweep() {
  const auto now = clock_();
  auto removed = store_.SweepExpired(now);
  {
    // The lock covers the browser codes alone, so sign-ins in progress do not wait for the store's
    // sweep above or the limiters' below.
    std::lock_guard lock(mutex_);
    std::erase_if(browserCodes_, [now](const auto& entry) { return entry.second.expiresAt <= now; });
  }
  for (auto* limiter : {&codeTriesByAddress_, &codeTriesByClient_, &codeRequestsByAddress_, &codeRequestsByClient_,
                        &passwordTriesByAddress_, &passwordTriesByClient_}) {
    limiter->Sweep();
  }
  // The count comes from the store; dropped browser codes are not part of it.
  if (removed > 0) log_("Removed " + std::to_string(removed) + " expired codes and refresh tokens");
}

// Takes one try from every limiter or from none. If the second of two refuses, taken is 1, and the
// loop below gives the first one back and stops. Without that, requests refused for one key would
// also use up the other key's allowance.
bool AccountService::TakeTries(Tries tries) {
  std::size_t taken = 0;
  for (const auto& [limiter, key] : tries) {
    if (!limiter->Take(key)) break;
    ++taken;
  }
  if (taken == tries.size()) return true;
  for (const auto& [limiter, key] : tries) {
    if (taken-- == 0) break;
    limiter->GiveBack(key);
  }
  return false;
}

// Only for tries that TakeTries granted in full; after a refusal it has already undone its own
// part.
void AccountService::GiveBackTries(Tries tries) {
  for (const auto& [limiter, key] : tries) limiter->GiveBack(key);
}

// When limited comes back true no check was made, and the returned Missing is a mere placeholder.
// Callers therefore test limited before they look at the result. With consume false an accepted
// code stays usable.
CodeCheck AccountService::CheckCodeLimited(const RouteRequest& request, std::string_view email, CodePurpose purpose,
                                           std::string_view code, bool consume, bool& limited) {
  // The try is taken before the check, so that parallel guesses cannot pass
  // the limit; it is given back when it was no guess at all.
  const Tries tries = {{&codeTriesByAddress_, email}, {&codeTriesByClient_, request.clientAddress}};
  limited = !TakeTries(tries);
  if (limited) return CodeCheck::Missing;
  auto check = store_.CheckCode(email, purpose, code, clock_(), policy_.maxWrongCodeTries, consume);
  // Wrong and Exhausted keep the try spent. Missing, Expired and Accepted return it, so the owner
  // entering a right code does not run down the limit.
  if (check != CodeCheck::Wrong && check != CodeCheck::Exhausted) GiveBackTries(tries);
  return check;
}

// True is possible only with a stored hash, and the callers rely on this when they dereference the
// account after a match. Without one the password is still verified, against a dummy hash, so that
// an unknown address costs the same kind of work as a known one and the response time does not
// give it away.
bool AccountService::PasswordMatches(std::string_view password, const std::string* storedHash) {
  if (storedHash) return hasher_.Verify(password, *storedHash);
  // Made on first need and exactly once, even when several requests arrive together. The random
  // password behind it is kept nowhere.
  std::call_once(dummyHashMade_, [this] { dummyHash_ = hasher_.Hash(RandomToken()); });
  hasher_.Verify(password, dummyHash_);
  return false;
}

// None means that no account route serves the request and the caller may try others. The verb
// matters here: a GET on the sign-in path gives none, whereas a wrong verb on the lookup path
// gives 405. Requests for foreign paths pass through as well and can trigger the sweep.
std::optional<RouteResponse> AccountService::Route(const RouteRequest& request) {
  SweepWhenDue();
  const auto& path = request.path;
  const bool post = request.method == "POST";
  if (post && path == routes::kRegistrationCodePath) return RequestCode(request, CodePurpose::Registration);
  if (post && path == routes::kResetCodePath) return RequestCode(request, CodePurpose::Reset);
  if (post && path == routes::kRegisterWithCodePath) return Register(request, true);
  if (post && path == routes::kRegisterPath) return Register(request, false);
  if (post && path == routes::kCodeConfirmationPath) return ConfirmCode(request);
  if (post && path == routes::kSignInPath) return SignIn(request);
  if (post && path == routes::kRefreshPath) return Refresh(request);
  if (post && path == routes::kSignOutPath) return SignOut(request);
  // The flag says whether the redirect address must be in the body. Where it is not required, one
  // that is sent is still compared.
  if (post && path == routes::kLoopbackExchangePath) return ExchangeBrowserCode(request, false);
  if (post && path == routes::kAuthorizationCodeExchangePath) return ExchangeBrowserCode(request, true);
  if (post && path == routes::kBrowserResultExchangePath) return ExchangeBrowserCode(request, false);
  if (path == routes::kAuthorizePath) {
    if (request.method == "GET") return AuthorizePage(request);
    if (post) return AuthorizeSubmit(request);
  }
  if (path == routes::kLookupPath) {
    if (request.method == "GET") return CheckEmail(request);
    return RouteResponse::Error(405, "Method not allowed");
  }
  // These paths need an access token. A new one has to be added here and given a branch in
  // Authorized; with the branch alone it would never be reached.
  const bool accountPath = path == routes::kProfilePath || path == routes::kCountryPath ||
                           path == routes::kAnalyticsIdPath || path == routes::kDevicePath ||
                           path == routes::kUpdatePath || path == routes::kProfileChangePath ||
                           path == routes::kNumericValuePath || path == routes::kDeviceCheckPath;
  if (!accountPath) return std::nullopt;
  return Authorized(request);
}

// A valid signature is not enough: the session named in the token must still be found in the store
// for that account. This is how a password reset, which deletes the sessions, cuts off access
// tokens that have not yet expired.
std::optional<Account> AccountService::Authenticate(const RouteRequest& request) {
  auto token = request.BearerToken();
  if (token.empty()) return std::nullopt;
  const auto now = clock_();
  auto claims = signer_.Verify(token, now, policy_.accessTokenSeconds);
  if (!claims) return std::nullopt;
  return store_.FindBySession(claims->accountId, claims->sessionId, now);
}

bool AccountService::IsStaff(const Account& account) { return account.HasRole(routes::kStaffRole); }

// Stores a fresh code in every case; the notice changes nothing but the log line. The pending
// registration, if given, is stored along with the code and found again by
// FindPendingRegistration.
std::string AccountService::IssueCode(std::string_view email, CodePurpose purpose, CodeNotice notice,
                                      const PendingRegistration& pending) {
  auto bytes = crypto::RandomBytes(4);
  std::uint32_t number =
      (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) | bytes[3];
  char code[8];
  // Leading zeros are kept: the number 10003 leaves 3 and is written "0003". The buffer of 8 has
  // room for four digits and the terminating NUL.
  std::snprintf(code, sizeof code, "%04u", static_cast<unsigned>(number % 10000));
  store_.PutCode(email, purpose, code, clock_() + policy_.codeSeconds, pending);
  // The operator's log stands in for the mail to the address's owner.
  switch (notice) {
    case CodeNotice::Mailed:
      log_(std::string(purpose == CodePurpose::Registration ? "Registration" : "Password reset") + " code for " +
           std::string(email) + ": " + code);
      break;
    case CodeNotice::AccountExists:
      log_("Registration asked for " + std::string(email) +
           ", which has an account already (its owner signs in or resets the password); registration code for " +
           std::string(email) + ": " + code);
      break;
    case CodeNotice::Withheld:
      // Kept so that checking a code for an address without an account goes
      // exactly as for one with an account; nobody receives it.
      log_("Password reset asked for " + std::string(email) + ", which has no account");
      break;
  }
  return code;
}

// Meant for results other than Accepted, and for calls that were not limited; the callers sort out
// both before they come here.
RouteResponse AccountService::CodeFailure(CodeCheck check) const {
  switch (check) {
    case CodeCheck::Missing:
      return RouteResponse::Error(400, routes::keywords::kCodeMissing);
    case CodeCheck::Expired:
      return RouteResponse::Error(400, routes::keywords::kCodeExpired);
    case CodeCheck::Exhausted:
      return RouteResponse::Error(429, routes::keywords::kCodeAttemptsExceeded);
    case CodeCheck::Wrong:
    case CodeCheck::Accepted:
      break;
  }
  return RouteResponse::Error(400, routes::keywords::kCodeInvalid);
}

RouteResponse AccountService::RequestCode(const RouteRequest& request, CodePurpose purpose) {
  auto body = ReadBody<CodeRequestBody>(request);
  if (!body) return kNotAnObject;
  auto email = NormalEmail(body->Email);
  if (!LooksLikeEmail(email)) return RouteResponse::Error(400, "A valid e-mail address is required");
  // These tries are not given back, since each request issues a code. The address was validated
  // first, so a malformed one costs nothing.
  if (!TakeTries({{&codeRequestsByAddress_, email}, {&codeRequestsByClient_, request.clientAddress}})) {
    return kTooManyCodes;
  }
  // The answer is the same for every address, so that the route tells nobody
  // which addresses have accounts; only the code's text (the mail) differs.
  auto account = store_.FindByEmail(email);
  // An unconfirmed account does not count as taken, so its address can still be registered. For a
  // reset, in contrast, any account will do, because ConfirmCode also confirms the account whose
  // password it sets.
  const bool taken = account && account->confirmed;
  if (purpose == CodePurpose::Registration) {
    IssueCode(email, purpose, taken ? CodeNotice::AccountExists : CodeNotice::Mailed);
  } else {
    IssueCode(email, purpose, account ? CodeNotice::Mailed : CodeNotice::Withheld);
  }
  return RouteResponse::Json(MessageReply("Code sent"));
}

// Both routes are brought to one record and share the field checks. Without a code the
// registration is parked until ConfirmCode or a later sign-up with a code; with one, the account
// is created at once.
RouteResponse AccountService::Register(const RouteRequest& request, bool withCode) {
  RegistrationWithCodeBody body;
  if (withCode) {
    auto read = ReadBody<RegistrationWithCodeBody>(request);
    if (!read) return kNotAnObject;
    body = *read;
  } else {
    auto read = ReadBody<RegistrationBody>(request);
    if (!read) return kNotAnObject;
    // Filled by position: the empty braces stand in the code's place, so this line depends on the
    // order in which the record declares its members.
    body = {read->Email, read->Password, read->Name, {}, read->DeviceId, read->StoreName, read->Version};
  }
  auto email = NormalEmail(body.Email);
  auto name = text::Trim(body.Name);
  if (!LooksLikeEmail(email)) return RouteResponse::Error(400, "A valid e-mail address is required");
  // Checked ahead of the code, so that an unfit password does not use up a code that would have
  // been accepted.
  if (auto problem = PasswordProblem(body.Password)) return *problem;
  if (name.size() > kMaxFieldLength) return RouteResponse::Error(400, "The name is too long");
  if (!withCode) {
    // Without a code the registration waits for one, as no account: it
    // blocks nobody, and a taken address answers as a free one (its owner
    // is told, with a code that only says so when used).
    if (!TakeTries({{&codeRequestsByAddress_, email}, {&codeRequestsByClient_, request.clientAddress}})) {
      return kTooManyCodes;
    }
    auto existing = store_.FindByEmail(email);
    IssueCode(email, CodePurpose::Registration,
              existing && existing->confirmed ? CodeNotice::AccountExists : CodeNotice::Mailed,
              PendingRegistration{hasher_.Hash(body.Password), name});
    return RouteResponse::Json(MessageReply("Registered"));
  }
  auto code = DigitsOf(body.Code);
  if (code.size() != kCodeDigits) return RouteResponse::Error(400, "The code must have four digits");
  // The code comes first: only the address's owner learns that it is taken.
  bool limited = false;
  auto check = CheckCodeLimited(request, email, CodePurpose::Registration, code, true, limited);
  if (limited) return kTooManyTries;
  if (check != CodeCheck::Accepted) return CodeFailure(check);
  return CreateConfirmedAccount(email, hasher_.Hash(body.Password), name);
}

// Callers must have had a registration code accepted for this address first, as nothing here
// checks ownership. No tokens are issued: the client signs in afterwards.
RouteResponse AccountService::CreateConfirmedAccount(const std::string& email, std::string passwordHash,
                                                     std::string name) {
  auto existing = store_.FindByEmail(email);
  if (existing && existing->confirmed) return RouteResponse::Error(409, routes::keywords::kEmailTaken);
  // An unconfirmed account of an older version gives way to the confirmed one.
  if (existing) store_.DeleteAccount(existing->id);
  Account account;
  account.email = email;
  account.passwordHash = std::move(passwordHash);
  account.name = std::move(name);
  account.confirmed = true;
  account.createdAt = clock_();
  // The lookup above and this insertion are separate steps, so another request may have registered
  // the address in between. A refusal by the store is answered like a taken address.
  if (!store_.CreateAccount(account)) return RouteResponse::Error(409, routes::keywords::kEmailTaken);
  log_("Account registered: " + email);
  return RouteResponse::Json(MessageReply("Registered"));
}

// None means the password is acceptable. Both bounds count bytes.
std::optional<RouteResponse> AccountService::PasswordProblem(std::string_view password) const {
  if (password.size() >= policy_.minPasswordLength && password.size() <= kMaxFieldLength) return std::nullopt;
  return RouteResponse::Error(
      400, "The password must have at least " + std::to_string(policy_.minPasswordLength) + " characters");
}

// Serves three steps, told apart by the new password and by what the store holds. No password and
// a registration waiting: the registration is confirmed. No password otherwise: a reset code is
// tested and kept. A password given: the reset code is used up and the password replaced.
RouteResponse AccountService::ConfirmCode(const RouteRequest& request) {
  // The new password is there only when the code sets one.
  auto body = ReadBody<NewPasswordBody>(request);
  if (!body) return kNotAnObject;
  auto email = NormalEmail(body->Email);
  auto code = DigitsOf(body->Code);
  if (!LooksLikeEmail(email)) return RouteResponse::Error(400, "A valid e-mail address is required");
  if (code.size() != kCodeDigits) return RouteResponse::Error(400, "The code must have four digits");
  const bool settingPassword = !text::IsBlank(body->NewPassword);
  bool limited = false;
  auto account = store_.FindByEmail(email);
  if (!settingPassword) {
    // A registration waiting for its code is confirmed here, and so is an
    // unconfirmed account of an older version.
    auto pending = store_.FindPendingRegistration(email, clock_());
    const bool unconfirmed = account && !account->confirmed && store_.HasCode(email, CodePurpose::Registration);
    if (pending || unconfirmed) {
      // The waiting registration was read before this check uses the code up, so its hash and name
      // are at hand whatever becomes of the stored code.
      auto check = CheckCodeLimited(request, email, CodePurpose::Registration, code, true, limited);
      if (limited) return kTooManyTries;
      if (check != CodeCheck::Accepted) return CodeFailure(check);
      if (pending) {
        auto created = CreateConfirmedAccount(email, pending->passwordHash, pending->name);
        if (created.status != 200) return created;
      } else {
        store_.SetConfirmed(account->id);
      }
      return RouteResponse::Json(MessageReply("Confirmed"));
    }
  } else if (auto problem = PasswordProblem(body->NewPassword)) {
    return *problem;
  }
  // Checking the code alone keeps it for the step that sets the password. An
  // address without an account has a withheld code, so its checks answer as
  // for an account's (and an accepted guess as a wrong code).
  auto check = CheckCodeLimited(request, email, CodePurpose::Reset, code, settingPassword && account.has_value(),
                                limited);
  if (limited) return kTooManyTries;
  if (check == CodeCheck::Accepted && !account) check = CodeCheck::Wrong;
  if (check != CodeCheck::Accepted) return CodeFailure(check);
  if (!settingPassword) return RouteResponse::Json(MessageReply("Code accepted"));
  // Reached only with an account and an accepted code: a missing account was turned into Wrong
  // above, which makes the dereference valid.
  store_.SetPasswordHash(account->id, hasher_.Hash(body->NewPassword));
  // A reset address is proven by the code, and every session ends with the
  // old password: its refresh tokens and its access tokens alike.
  store_.SetConfirmed(account->id);
  store_.DeleteSessionsOf(account->id);
  // Failed sign-ins from before the reset no longer count against the address, so the owner can
  // use the new password at once. The counter of the client address is left as it is.
  passwordTriesByAddress_.Reset(email);
  return RouteResponse::Json(MessageReply("Password changed"));
}

// An empty session starts a new one with a random id of 16 bytes, written as 32 hex digits;
// Refresh passes the old id, so the new pair continues the same session. The wrapped form adds the
// new-user flag around the pair, the other is the bare pair.
std::string AccountService::IssueTokens(std::int64_t accountId, std::string session, bool newUser, bool wrapped) {
  auto now = clock_();
  if (session.empty()) session = crypto::ToHex(crypto::RandomBytes(16));
  auto refresh = RandomToken();
  // The session row must exist before the access token goes out, because Authenticate looks it up
  // on every use. It lasts as long as the refresh token.
  store_.AddSession(TokenHash(refresh), accountId, session, now + policy_.refreshTokenSeconds);
  RefreshTokenResponse pair{signer_.Issue(accountId, session, now, policy_.accessTokenSeconds), refresh};
  if (!wrapped) return engine::json::Serialize(pair);
  return engine::json::Serialize(TokenPairResponse{pair, newUser});
}

RouteResponse AccountService::SignIn(const RouteRequest& request) {
  auto body = ReadBody<SignInBody>(request);
  if (!body) return kNotAnObject;
  auto email = NormalEmail(body->Email);
  if (email.empty() || body->Password.empty()) {
    return RouteResponse::Error(400, "The e-mail and the password are required");
  }
  // Taken before the password is verified, so that requests sent in parallel cannot all slip in
  // under the limit. A right password returns them, even if the account is still unconfirmed.
  const Tries tries = {{&passwordTriesByAddress_, email}, {&passwordTriesByClient_, request.clientAddress}};
  if (!TakeTries(tries)) return kTooManyTries;
  auto account = store_.FindByEmail(email);
  if (PasswordMatches(body->Password, account ? &account->passwordHash : nullptr)) {
    GiveBackTries(tries);
    if (!account->confirmed) return RouteResponse::Error(403, routes::keywords::kEmailNotConfirmed);
    return RouteResponse::Json(IssueTokens(account->id, {}, false, true));
  }
  // A registration that waits for its code, with this password.
  if (auto pending = store_.FindPendingRegistration(email, clock_());
      pending && hasher_.Verify(body->Password, pending->passwordHash)) {
    GiveBackTries(tries);
    return RouteResponse::Error(403, routes::keywords::kEmailNotConfirmed);
  }
  // The tries stay spent, and an unknown address and a wrong password get the same answer.
  return RouteResponse::Error(401, routes::keywords::kInvalidCredentials);
}

RouteResponse AccountService::Refresh(const RouteRequest& request) {
  auto body = ReadBody<RefreshBody>(request);
  if (!body) return kNotAnObject;
  auto token = text::Trim(body->RefreshToken);
  if (token.empty()) return RouteResponse::Error(400, "The refresh token is required");
  // This call uses the token up, so a client must keep the new pair from the answer; sending the
  // old token again is reported as Reused.
  auto use = store_.UseSession(TokenHash(token), clock_());
  if (use.kind == SessionUse::Kind::Reused) {
    log_("A used refresh token came again: the session of account " + std::to_string(use.accountId) + " ended");
  }
  // An unknown, a reused and an otherwise unusable token look the same to the client. The account
  // is looked up as well, since it may be gone while a token of it was still around.
  if (use.kind != SessionUse::Kind::Fresh || !store_.FindById(use.accountId)) {
    return RouteResponse::Error(401, "The refresh token is not valid");
  }
  return RouteResponse::Json(IssueTokens(use.accountId, use.session, false, false));
}

// Works from the refresh token, so a client whose access token has expired can still sign out. The
// answer is 204 whether or not the token was known, which makes repeating the call harmless.
RouteResponse AccountService::SignOut(const RouteRequest& request) {
  auto body = ReadBody<SignOutBody>(request);
  if (!body) return kNotAnObject;
  if (!body->RefreshToken.empty()) store_.EndSessionOf(TokenHash(text::Trim(body->RefreshToken)));
  return RouteResponse::Empty(204);
}

RouteResponse AccountService::CheckEmail(const RouteRequest& request) const {
  // Signed in or not, the answer never depends on which accounts exist (see
  // routes::kLookupPath): it says whether the caller's flow goes on.
  auto email = NormalEmail(request.QueryValue(routes::kLookupQueryKey).value_or(""));
  if (!LooksLikeEmail(email)) return RouteResponse::Error(400, "A valid e-mail address is required");
  // A missing purpose compares unequal and gives false.
  const bool reset = request.QueryValue(routes::kLookupPurposeKey) == routes::kLookupPurposeReset;
  return RouteResponse::Json(engine::json::Serialize(LookupResponse{reset}));
}

// Authentication precedes the choice by path and verb, so a wrong verb without a valid token gives
// 401, and 405 only with one.
RouteResponse AccountService::Authorized(const RouteRequest& request) {
  auto account = Authenticate(request);
  if (!account) return RouteResponse::Error(401, "Sign-in required");
  const auto& path = request.path;
  const auto& method = request.method;
  if (path == routes::kProfilePath && method == "DELETE") {
    store_.DeleteAccount(account->id);
    // The account here is a copy held by this function, so its address can still be read after the
    // row is deleted.
    log_("Account deleted: " + account->email);
    return RouteResponse::Json(MessageReply("Deleted"));
  }
  if (path == routes::kProfilePath && method == "GET") {
    UserProfileResponse profile{std::to_string(account->id), account->email, account->name, account->avatar,
                                account->roles, UserSettingsResponse{account->country}, account->seenVersion};
    return RouteResponse::Json(engine::json::Serialize(profile));
  }
  if (path == routes::kCountryPath && method == "PATCH") {
    auto body = ReadBody<CountryBody>(request);
    if (!body) return kNotAnObject;
    auto country = text::Trim(body->CountryCode);
    if (country.empty() || country.size() > 8) return RouteResponse::Error(400, "A country code is required");
    store_.SetCountry(account->id, country);
    return RouteResponse::Json(MessageReply("Country stored"));
  }
  if (path == routes::kAnalyticsIdPath && method == "POST") {
    auto body = ReadBody<AnalyticsIdBody>(request);
    if (!body) return kNotAnObject;
    auto id = text::Trim(body->AnalyticsId);
    if (id.empty() || id.size() > kMaxFieldLength) return RouteResponse::Error(400, "An analytics id is required");
    store_.SetAnalyticsId(account->id, id);
    return RouteResponse::Empty(204);
  }
  if (path == routes::kProfileChangePath && method == "POST") {
    auto body = ReadBody<TextPairBody>(request);
    if (!body) return kNotAnObject;
    // The outer trim removes the joining blank when the second part is empty: "Ann" and "" give
    // "Ann". Only the first part is required.
    auto name = text::Trim(text::Trim(body->First) + " " + text::Trim(body->Second));
    if (text::IsBlank(body->First) || name.size() > kMaxFieldLength) {
      return RouteResponse::Error(400, "A name is required");
    }
    store_.SetName(account->id, name);
    return RouteResponse::Json(MessageReply("Profile changed"));
  }
  if (path == routes::kDevicePath && method == "PUT") {
    auto body = ReadBody<DeviceBody>(request);
    if (!body) return kNotAnObject;
    auto deviceId = text::Trim(body->DeviceId);
    if (deviceId.empty() || deviceId.size() > kMaxFieldLength) {
      return RouteResponse::Error(400, "A device id is required");
    }
    auto id = store_.PutDevice(account->id, deviceId, body->StoreName, body->StoreFamily, body->Version);
    DeviceRegistrationResponse reply{id, deviceId, body->StoreName, body->StoreFamily, {}, {}};
    return RouteResponse::Json(engine::json::Serialize(reply));
  }
  if (path == routes::kDeviceCheckPath && method == "GET") {
    auto deviceId = text::Trim(request.QueryValue(routes::kDeviceCheckQueryKey).value_or(""));
    if (deviceId.empty() || deviceId.size() > kMaxFieldLength) {
      return RouteResponse::Error(400, "A device id is required");
    }
    return RouteResponse::Json(engine::json::Serialize(DeviceCheckResponse{store_.HasDevice(account->id, deviceId)}));
  }
  if (path == routes::kNumericValuePath && method == "PATCH") {
    auto body = ReadBody<NumericValueBody>(request);
    if (!body) return kNotAnObject;
    // The finiteness test is needed beside the comparison: NaN < 0 is false, so NaN would
    // otherwise pass, and so would positive infinity.
    if (!std::isfinite(body->Value) || body->Value < 0) {
      return RouteResponse::Error(400, "The version must be a number of at least 0");
    }
    store_.SetSeenVersion(account->id, body->Value);
    return RouteResponse::Json(MessageReply("Seen version stored"));
  }
  if (path == routes::kUpdatePath && method == "PUT") return RouteResponse::Json(MessageReply("Stored"));
  return RouteResponse::Error(405, "Method not allowed");
}

namespace {

// If a name occurs more than once, the first value wins.
std::optional<std::string> Value(const SignInPage::Values& values, std::string_view name) {
  for (const auto& [key, value] : values) {
    if (key == name) return value;
  }
  return std::nullopt;
}

// The flow's values the form carries through the sign-in.
SignInPage::Values FlowValues(const SignInPage::Values& values) {
  // Copies a fixed list of names, so the address and the password typed into the form are not
  // written back into the page when it is shown again.
  SignInPage::Values flow;
  for (auto name :
       {oauth::kRedirectUri, oauth::kState, oauth::kCodeChallenge, oauth::kCodeChallengeMethod, oauth::kUiLocales}) {
    if (auto value = Value(values, name)) flow.emplace_back(std::string(name), *value);
  }
  return flow;
}

// A page that sends the browser to the client's redirect address with the query.
RouteResponse RedirectBack(RouteResponse page, const std::string& redirect, SignInPage::Values query,
                           const SignInPage::Values& form) {
  if (auto state = Value(form, oauth::kState)) query.emplace_back(std::string(oauth::kState), *state);
  page.status = 302;
  // An address that already has a query, such as one ending in "?a=1", is continued with '&';
  // otherwise the query starts with '?'.
  page.headers.emplace_back("Location",
                            redirect + (redirect.find('?') == std::string::npos ? "?" : "&") + engine::url::BuildQuery(query));
  return page;
}

// The flow's PKCE values, required: the client always sends an S256 challenge.
bool HasS256Challenge(const SignInPage::Values& values) {
  auto challenge = Value(values, oauth::kCodeChallenge);
  auto method = Value(values, oauth::kCodeChallengeMethod);
  // An absent method compares unequal to S256, so leaving it out is refused just like naming
  // another one.
  return challenge && IsS256Challenge(*challenge) && method == PkceChallenge::kMethod;
}

}  // namespace

RouteResponse AccountService::AuthorizePage(const RouteRequest& request) {
  using Page = SignInPage;
  const auto language = Page::LanguageOf(request, request.query);
  auto redirect = request.QueryValue(oauth::kRedirectUri).value_or("");
  // The redirect address is checked before all else, and a bad one gets an error page instead of a
  // redirect, so the browser is not sent to an address that failed the check.
  if (!IsLoopbackRedirect(redirect)) return Page::Page(400, language, Page::Message::BadRedirect);
  if (!HasS256Challenge(request.query)) return Page::Page(400, language, Page::Message::ChallengeMethod);
  return Page::Form(200, language, FlowValues(request.query), Page::Notice::None);
}

RouteResponse AccountService::AuthorizeSubmit(const RouteRequest& request) {
  using Page = SignInPage;
  auto form = engine::url::ParseQuery(request.body);
  const auto language = Page::LanguageOf(request, form);
  auto flow = FlowValues(form);
  auto redirect = Value(form, oauth::kRedirectUri).value_or("");
  // The flow's values come back from the browser as form fields and no copy is kept on the server,
  // so what AuthorizePage checked has to be checked again here.
  if (!IsLoopbackRedirect(redirect)) return Page::Page(400, language, Page::Message::BadRedirect);
  if (!HasS256Challenge(form)) return Page::Page(400, language, Page::Message::ChallengeMethod);
  // Cancelled: the client hears the standard refusal, and no code exists.
  if (Value(form, Page::kCancelField)) {
    return RedirectBack(Page::Page(302, language, Page::Message::Cancelled), redirect,
                        {{std::string(oauth::kError), std::string(oauth::kAccessDenied)}}, form);
  }
  auto email = NormalEmail(Value(form, routes::json::account::kEmail).value_or(""));
  auto password = Value(form, routes::json::account::kPassword).value_or("");
  const Tries tries = {{&passwordTriesByAddress_, email}, {&passwordTriesByClient_, request.clientAddress}};
  if (!TakeTries(tries)) return Page::Form(429, language, flow, Page::Notice::TooManyTries);
  // An empty address skips the lookup but still goes through the password check with no hash, and
  // ends as wrong credentials.
  auto account = email.empty() ? std::nullopt : store_.FindByEmail(email);
  if (!PasswordMatches(password, account ? &account->passwordHash : nullptr)) {
    return Page::Form(401, language, flow, Page::Notice::WrongCredentials);
  }
  GiveBackTries(tries);
  if (!account->confirmed) return Page::Form(403, language, flow, Page::Notice::Unconfirmed);
  auto code = RandomToken();
  {
    std::lock_guard lock(mutex_);
    auto now = clock_();
    // Expired codes go first, so that a live one is pushed out only when the map is full of live
    // ones.
    std::erase_if(browserCodes_, [now](const auto& entry) { return entry.second.expiresAt <= now; });
    if (browserCodes_.size() >= policy_.maxBrowserCodes) {
      // Full of codes nobody exchanged: the one that expires first goes.
      browserCodes_.erase(std::min_element(browserCodes_.begin(), browserCodes_.end(), [](const auto& a, const auto& b) {
        return a.second.expiresAt < b.second.expiresAt;
      }));
    }
    // The redirect address and the challenge are stored with the code, since the exchange arrives
    // as a separate request and is compared with them.
    browserCodes_[code] = {account->id, redirect, Value(form, oauth::kCodeChallenge).value_or(""),
                           now + policy_.browserCodeSeconds, false};
  }
  return RedirectBack(Page::Page(302, language, Page::Message::SignedIn), redirect,
                      {{std::string(oauth::kCode), code}}, form);
}

// Turns a code from AuthorizeSubmit into a token pair. Missing fields are refused before the code
// is looked up and so leave it usable; whatever fails after the lookup has cost the code.
RouteResponse AccountService::ExchangeBrowserCode(const RouteRequest& request, bool requireRedirect) {
  // The browser result carries the code as its credential and the verifier as its extra value.
  std::string code;
  std::string redirect;
  std::string verifier;
  // This body form has no redirect address, so the variable stays empty and the comparison further
  // down is skipped.
  if (request.path == routes::kBrowserResultExchangePath) {
    auto body = ReadBody<BrowserResultExchangeBody>(request);
    if (!body) return kNotAnObject;
    code = text::Trim(body->Credential);
    verifier = body->CredentialExtra.value_or("");
  } else {
    auto body = ReadBody<CodeExchangeBody>(request);
    if (!body) return kNotAnObject;
    code = text::Trim(body->Code);
    redirect = text::Trim(body->RedirectUri.value_or(""));
    verifier = body->CodeVerifier.value_or("");
  }
  if (code.empty()) return RouteResponse::Error(400, "The code is required");
  if (requireRedirect && redirect.empty()) return RouteResponse::Error(400, "The redirect address is required");
  BrowserCode issued;
  {
    // Finding, copying and erasing happen under one lock, so of two parallel exchanges of the same
    // code one gets the record and the other hears that it is not valid.
    std::lock_guard lock(mutex_);
    auto found = browserCodes_.find(code);
    if (found == browserCodes_.end()) return RouteResponse::Error(400, "The code is not valid");
    issued = found->second;
    // A code is good for one exchange, right or wrong.
    browserCodes_.erase(found);
  }
  // The same boundary as in the sweeps: with an expiry of 100, the code works at 99 and no longer
  // at 100. The check is needed because a code can outlive its time in the map until something
  // clears it.
  if (clock_() >= issued.expiresAt) return RouteResponse::Error(400, "The code has expired");
  if (!redirect.empty() && redirect != issued.redirectUri) {
    return RouteResponse::Error(400, "The redirect address differs from the one the code was issued for");
  }
  // Every code was issued for an S256 challenge: only its verifier exchanges it.
  auto challenge = crypto::Base64UrlEncode(crypto::Sha256(verifier));
  if (verifier.empty() || !crypto::FixedTimeEquals(challenge, issued.codeChallenge)) {
    return RouteResponse::Error(400, "The code verifier does not match");
  }
  // The account may have been deleted between the sign-in on the page and this exchange; without
  // the check a session would be stored for an account that is gone.
  if (!store_.FindById(issued.accountId)) return RouteResponse::Error(400, "The account no longer exists");
  return RouteResponse::Json(IssueTokens(issued.accountId, {}, issued.newUser, true));
}

}  // namespace velmora::sample_backend
