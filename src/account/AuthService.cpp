/*
 * Runs the account operations against the backend and keeps the resulting user record, device
 * registration and failure keywords in memory. The three sign-ins differ in how they obtain an
 * AuthSession and then meet in CompleteSessionAsync, which stores the tokens before anything that
 * needs one runs. Operations for a signed-in user ask the token provider first and mostly take a
 * blank token as signed out. The held record is replaced by a new object and not edited, so a
 * caller's pointer keeps showing what it was given. Refusals come back as false, null or an enum
 * value, with the reason in the log.
 */
#include "account/AuthService.h"

#include <array>
#include <stdexcept>
#include <typeinfo>

#include "account/AuthErrorCodes.h"
#include "app/host/Device.h"
#include "backend/BackendRoutes.h"
#include "backend/CountryCodes.h"
#include "backend/DeviceInfo.h"
#include "backend/UserRecord.h"
#include "engine/core/Container.h"
#include "engine/core/Text.h"

namespace velmora {

namespace {

// Words whose presence means a failure body may echo a credential.
constexpr std::array<std::string_view, 6> kCredentialMarkers = {"password", "token",  "secret",
                                                                "bearer",   "cookie", "authorization"};

// Lowers both sides, so neither the markers nor the backend's keywords depend on case. It looks
// for a substring: "token" is also found in "tokens".
bool ContainsIgnoringCase(std::string_view text, std::string_view word) {
  return engine::text::ToLower(text).find(engine::text::ToLower(word)) != std::string::npos;
}

// The error passes through SanitizeFailureText here, so callers hand over the raw text. A blank
// error with status 503 reads "(no error text) (status 503, kind N)", N being the enum's number.
std::string Describe(const std::string& error, std::int64_t status, ApiErrorKind kind) {
  return AuthService::SanitizeFailureText(error) + " (status " + std::to_string(status) + ", kind " +
         std::to_string(static_cast<int>(kind)) + ")";
}

// The culture's region, or empty when the culture names none.
std::string RegionOrEmpty() {
  // Only std::invalid_argument becomes an empty region; any other exception goes on to the caller,
  // and SyncCountryAsync catches those derived from std::exception.
  try {
    return device::GetRegionName();
  } catch (const std::invalid_argument&) {
    return {};
  }
}

}  // namespace

// Only the analytics identity may be null, and it is tested before use; the other five are used
// without a test and must be present.
AuthService::AuthService(std::shared_ptr<IBackendApi> backend, std::shared_ptr<ILoopbackSignIn> loopback,
                         std::shared_ptr<IPkceSignIn> pkce, std::shared_ptr<IAuthTokenProvider> tokens,
                         std::shared_ptr<ILogService> log, std::shared_ptr<IAnalyticsIdentity> analytics)
    : backend_(std::move(backend)),
      loopback_(std::move(loopback)),
      pkce_(std::move(pkce)),
      tokens_(std::move(tokens)),
      log_(std::move(log)),
      analytics_(std::move(analytics)) {}

std::optional<std::string> AuthService::ClassifyFailure(std::string_view text) {
  if (engine::text::IsBlank(text)) return std::nullopt;
  // The order decides when a text holds both keywords: the answer is then CodeA. The constant is
  // returned, not the backend's spelling, so callers can compare it exactly.
  if (ContainsIgnoringCase(text, AuthErrorCodes::CodeA)) return std::string(AuthErrorCodes::CodeA);
  if (ContainsIgnoringCase(text, AuthErrorCodes::CodeB)) return std::string(AuthErrorCodes::CodeB);
  return std::nullopt;
}

namespace {

// The backend's code keyword in a refusal's text; none for another refusal.
std::optional<std::string> CodeKeywordOf(std::string_view text) {
  namespace keywords = routes::keywords;
  // The first keyword found in this order wins, and the result is the constant itself whatever the
  // case in the text.
  for (auto keyword : {keywords::kCodeAttemptsExceeded, keywords::kCodeExpired, keywords::kCodeMissing,
                       keywords::kCodeInvalid}) {
    if (ContainsIgnoringCase(text, keyword)) return std::string(keyword);
  }
  return std::nullopt;
}

}  // namespace

std::string AuthService::SanitizeFailureText(std::string_view text) {
  if (engine::text::IsBlank(text)) return "(no error text)";
  // One marker withholds the whole text, since finding the word does not tell where the credential
  // begins or ends. "Invalid token abc" becomes "(error text withheld: 17 characters)".
  for (auto marker : kCredentialMarkers) {
    if (ContainsIgnoringCase(text, marker)) {
      return "(error text withheld: " + std::to_string(text.size()) + " characters)";
    }
  }
  if (text.size() <= kMaxLoggedFailureLength) return std::string(text);
  // Cut on a character boundary so that the logged text stays valid UTF-8.
  std::size_t cut = kMaxLoggedFailureLength;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  // The loop above steps back while the first dropped byte is a UTF-8 continuation byte. With a
  // two-byte character at bytes 499 and 500, the cut moves from 500 to 499 and the character is
  // dropped whole. The three dots come on top of the limit.
  return std::string(text.substr(0, cut)) + "...";
}

// Picks the log level and leaves the control flow to the caller. With callerExpectsIt, a 4xx
// answer such as a wrong password is a warning.
template <class T>
void AuthService::LogApiFailure(std::string_view operation, const ApiResult<T>& result, bool callerExpectsIt) {
  const auto status = result.StatusCode();
  // An exception or a status from 500 up is an error even for a caller that expects failures. A
  // 401 of kind Http is an error only when unexpected, and a network failure with status 0 is a
  // warning.
  const bool severe = result.ErrorKind() == ApiErrorKind::Exception || status >= 500 ||
                      (status >= 400 && result.ErrorKind() == ApiErrorKind::Http && !callerExpectsIt);
  const auto message = std::string(operation) + " failed: " + Describe(result.Error(), status, result.ErrorKind());
  if (severe) {
    log_->Error(message);
  } else {
    log_->Warning(message);
  }
}

engine::Task<bool> AuthService::SignInWithBrowserAsync() {
  // Cleared before the first await, so that LastFailureKeyword and IsNewAccount do not report an
  // earlier attempt while this one runs or after it is abandoned.
  lastFailureKeyword_.reset();
  newAccount_ = false;
  const auto code = co_await loopback_->LoopbackSignInAsync();
  if (engine::text::IsBlank(code)) {
    log_->Warning("The browser sign-in brought back no code.");
    co_return false;
  }
  // The redirect address and the verifier are read from the loopback object after its sign-in has
  // finished, and go along with the code it brought back.
  auto result = co_await backend_->ExchangeLoopbackCodeAsync(code, loopback_->RedirectUri(), loopback_->CodeVerifier());
  if (!result.IsSuccess()) {
    lastFailureKeyword_ = ClassifyFailure(result.Error());
    // A failure without any text is not logged here; the caller still gets false.
    if (!result.Error().empty()) LogApiFailure("Browser sign-in", result, true);
    co_return false;
  }
  co_return co_await CompleteSessionAsync(result.Value(), true);
}

engine::Task<bool> AuthService::SignInWithPkceAsync() {
  lastFailureKeyword_.reset();
  newAccount_ = false;
  log_->Info("State-checked browser sign-in starts.");
  const auto state = co_await pkce_->PkceSignInAsync();
  // Starts as a failure so that there is a value to assign to; each branch that goes on replaces
  // it, and the one without a result returns.
  ApiResult<AuthSession> result = ApiResult<AuthSession>::Failure({}, 0, ApiErrorKind::None);
  // The redirect code takes precedence: when the state holds both a code and a credential, only
  // the code is exchanged.
  if (state.HasRedirectCode()) {
    log_->Info("Exchanging the redirect code.");
    result = co_await backend_->ExchangeRedirectCodeAsync(state.Code(), state.RedirectUri(), state.CodeVerifier());
  } else if (state.HasCredential()) {
    log_->Info("Exchanging the browser credential.");
    result = co_await backend_->ExchangePkceCodeAsync(state.Credential(), state.CredentialExtra());
  } else {
    log_->Warning("The state-checked browser sign-in brought back nothing usable.");
    co_return false;
  }
  if (!result.IsSuccess()) {
    lastFailureKeyword_ = ClassifyFailure(result.Error());
    LogApiFailure("State-checked browser sign-in", result, false);
    co_return false;
  }
  log_->Info("State-checked browser sign-in answered with status " + std::to_string(result.StatusCode()) + ".");
  co_return co_await CompleteSessionAsync(result.Value(), true);
}

engine::Task<bool> AuthService::SignInWithEmailAsync(EmailSignInRequest request) {
  lastFailureKeyword_.reset();
  auto result = co_await backend_->SignInWithPasswordAsync(
      SignInRequest{std::move(request.Email), std::move(request.Password), std::move(request.DeviceId),
                    std::move(request.AppVersion)});
  if (!result.IsSuccess()) {
    // A network failure says nothing about the credentials, so its text is not searched for
    // keywords; Unreachable lets the caller tell it from a refusal.
    lastFailureKeyword_ = result.ErrorKind() == ApiErrorKind::Network ? std::string(AuthErrorCodes::Unreachable)
                                                                      : ClassifyFailure(result.Error());
    LogApiFailure("E-mail sign-in", result, true);
    co_return false;
  }
  co_return co_await CompleteSessionAsync(result.Value(), false);
}

// The common end of the three sign-ins. It answers true even when the device registration or the
// profile read fails: the session is already stored, and CurrentUser is then null.
engine::Task<bool> AuthService::CompleteSessionAsync(AuthSession session, bool browser) {
  // Holds the service through the awaits below, as the steps after them still use its members.
  auto self = engine::KeepAlive(this);
  lastFailureKeyword_.reset();
  if (browser) newAccount_ = session.IsNewUser;
  // A new session is read afresh: an earlier user's record never stands in
  // for the one who signed in now.
  currentUser_.reset();
  // Must come before the steps below: the device registration, the profile read and the background
  // work take their access token from this store.
  tokens_->SetSession(session);
  co_await RegisterDeviceAsync();
  currentUser_ = co_await LoadUserAsync();
  // Started after the record is loaded, because it skips the upload when that record already names
  // a country. The sign-in does not wait for it or for the analytics registration.
  SyncCountryAsync().Forget();
  EnsureAnalyticsIdRegistered().Forget();
  log_->Info("Sign-in completed.");
  co_return true;
}

// Turns both a missing session and a std::exception from the provider into an empty string, so
// callers need one blank test instead of their own try block.
engine::Task<std::string> AuthService::AccessTokenOrEmptyAsync() {
  if (!tokens_->HasSession()) co_return std::string();
  try {
    // Awaited inside the try block; returning the provider's task unawaited would let its
    // exception pass this handler.
    co_return co_await tokens_->GetAccessTokenAsync();
  } catch (const std::exception& e) {
    log_->Warning(std::string("No usable access token: ") + e.what());
  }
  co_return std::string();
}

engine::Task<ApiResult<UserRecord>> AuthService::FetchProfileAsync(std::string token) {
  return backend_->ReadUserProfileAsync(std::move(token));
}

// Answers the held record without a request when there is one. It does not store what it reads:
// CompleteSessionAsync assigns the result, having cleared the old record so that a request is
// really made.
engine::Task<std::shared_ptr<const UserRecord>> AuthService::LoadUserAsync() {
  auto self = engine::KeepAlive(this);
  if (currentUser_) co_return currentUser_;
  const auto token = co_await AccessTokenOrEmptyAsync();
  auto result = co_await FetchProfileAsync(token);
  if (!result.IsSuccess()) {
    LogApiFailure("Profile read", result, false);
    co_return nullptr;
  }
  co_return std::make_shared<const UserRecord>(result.Value());
}

// Reads the profile even when a record is held, unlike LoadUserAsync. Without a token the held
// record stays as it was, whereas a failed read drops it; both answer null.
engine::Task<std::shared_ptr<const UserRecord>> AuthService::RefreshUserAsync() {
  auto self = engine::KeepAlive(this);
  const auto token = co_await AccessTokenOrEmptyAsync();
  if (engine::text::IsBlank(token)) {
    log_->Warning("The user's record needs a signed-in user.");
    co_return nullptr;
  }
  auto result = co_await FetchProfileAsync(token);
  if (!result.IsSuccess()) {
    log_->Warning("The user's record could not be read: " +
                  Describe(result.Error(), result.StatusCode(), result.ErrorKind()));
    currentUser_.reset();
    co_return nullptr;
  }
  currentUser_ = std::make_shared<const UserRecord>(result.Value());
  // Gives the analytics identifier another round if the one after the sign-in used up its
  // attempts; when it has succeeded or is still running, nothing new starts.
  EnsureAnalyticsIdRegistered().Forget();
  co_return currentUser_;
}

engine::Task<bool> AuthService::UpdateProfileAsync(ProfileUpdateRequest request) {
  auto self = engine::KeepAlive(this);
  // Tested before the token is asked for, so a blank name costs no request.
  if (engine::text::IsBlank(request.First)) {
    log_->Warning("A profile change needs a name.");
    co_return false;
  }
  auto token = co_await AccessTokenOrEmptyAsync();
  if (engine::text::IsBlank(token)) {
    log_->Warning("A profile change needs a signed-in user.");
    co_return false;
  }
  auto result = co_await backend_->UpdateProfileAsync(std::move(request), token);
  if (!result.IsSuccess()) {
    LogApiFailure("Profile change", result, true);
    co_return false;
  }
  // An answered call can still carry a refusal in its Success flag, so both are tested before the
  // change counts as made.
  if (!result.Value().Success) {
    log_->Warning("The backend did not change the profile: " + SanitizeFailureText(result.Value().Message));
    co_return false;
  }
  log_->Info(result.Value().Message);
  // Asked for again instead of reusing the token from before the update, so the provider can
  // supply the one that is current now.
  token = co_await AccessTokenOrEmptyAsync();
  auto profile = co_await FetchProfileAsync(token);
  // The change has been accepted by now, so a failed read still ends in true; the held record
  // becomes null rather than keep the values from before the change.
  currentUser_ = profile.IsSuccess() ? std::make_shared<const UserRecord>(profile.Value()) : nullptr;
  co_return true;
}

// Keeps one registration per session generation. Say the generation is 4: the first call starts
// the work and sets pendingVersion_ to 4, a second call meanwhile gets the same task, and after
// success registeredVersion_ is 4 and later calls finish at once. If all attempts fail,
// registeredVersion_ stays behind and the next call starts a new round.
engine::Task<void> AuthService::EnsureAnalyticsIdRegistered() {
  if (!tokens_->HasSession()) return engine::CompletedTask();
  // A back end without identifiers has none to register: asking it three
  // times would only end in a warning after every sign-in.
  if (!analytics_ || !analytics_->IssuesIdentifiers()) return engine::CompletedTask();
  const auto version = tokens_->SessionGeneration();
  std::lock_guard lock(registrationLock_);
  if (version == registeredVersion_) return engine::CompletedTask();
  // Both halves matter: a running task of an older generation does not serve this session, and a
  // completed one that did not register must be started again.
  if (version == pendingVersion_ && !analyticsRegistration_.IsCompleted()) return analyticsRegistration_;
  pendingVersion_ = version;
  analyticsRegistration_ = RegisterAnalyticsIdAsync(version);
  return analyticsRegistration_;
}

// Tries to obtain an identifier and register it for the given generation. After its awaits it
// compares the generation again, so that work begun for one session does not go on under the next.
engine::Task<void> AuthService::RegisterAnalyticsIdAsync(std::int64_t version) {
  auto self = engine::KeepAlive(this);
  const auto current = [this, version] { return tokens_->SessionGeneration() == version; };
  int delay = kAnalyticsIdFirstDelayMs;
  for (int attempt = 1; attempt <= kAnalyticsIdAttempts; ++attempt) {
    const auto tried = std::to_string(attempt) + " of " + std::to_string(kAnalyticsIdAttempts);
    try {
      auto id = co_await analytics_->RequestIdentifierAsync(kAnalyticsIdTimeoutMs);
      if (!current()) co_return;
      // A missing or blank identifier uses up an attempt without a warning of its own, then waits
      // like a failed one.
      if (id && !engine::text::IsBlank(*id)) {
        const auto token = co_await AccessTokenOrEmptyAsync();
        // The token comes from whatever session is current, so the generation is tested after
        // fetching it; otherwise this identifier could be sent with another session's token.
        if (engine::text::IsBlank(token) || !current()) co_return;
        auto result = co_await backend_->RegisterAnalyticsIdAsync(*id, token);
        if (result.IsSuccess()) {
          // The registration was answered, but if the session changed meanwhile the new one must
          // not count as registered.
          if (current()) {
            std::lock_guard lock(registrationLock_);
            registeredVersion_ = version;
          }
          co_return;
        }
        log_->Warning("Analytics identifier attempt " + tried + " failed (status " +
                      std::to_string(result.StatusCode()) + ", kind " +
                      std::to_string(static_cast<int>(result.ErrorKind())) + ")");
      }
    } catch (const std::exception& e) {
      // Logs the exception's type and not its message, which has not passed through
      // SanitizeFailureText.
      log_->Warning("Analytics identifier attempt " + tried + " failed: " + engine::TypeName(typeid(e)) +
                    " was thrown.");
    }
    // Leaves before the wait, as no attempt follows the last one. The waits are therefore 500 ms
    // after the first attempt and 1,000 ms after the second.
    if (attempt == kAnalyticsIdAttempts) break;
    if (!current()) co_return;
    co_await engine::Delay(delay);
    delay *= 2;
    // A session that ended during the wait asks for nothing more.
    if (!current()) co_return;
  }
  if (current()) {
    log_->Warning("The analytics identifier was not registered after " + std::to_string(kAnalyticsIdAttempts) +
                  " attempts; giving up.");
  }
}

// A registration answered with a blank identifier counts as none, so the next request for one is
// sent again.
bool AuthService::HoldsDeviceRegistration() const { return device_ && !engine::text::IsBlank(device_->DeviceId); }

engine::Task<ApiResult<velmora::DeviceRegistration>> AuthService::SendDeviceRegistrationAsync(DeviceInfo info,
                                                                                              std::string token) {
  auto self = engine::KeepAlive(this);
  auto result = co_await backend_->RegisterDeviceAsync(std::move(info), std::move(token));
  // Replaced only on success; a failed call leaves device_ as it was.
  if (result.IsSuccess()) device_ = result.Value();
  co_return result;
}

// The sign-in's own registration step. It logs a std::exception and ends normally, so that trouble
// with the device does not stop CompleteSessionAsync before the record is read.
engine::Task<void> AuthService::RegisterDeviceAsync() {
  try {
    if (HoldsDeviceRegistration()) co_return;
    const auto token = co_await tokens_->GetAccessTokenAsync();
    if (engine::text::IsBlank(token)) co_return;
    auto result = co_await SendDeviceRegistrationAsync(DeviceInfo::Current(), token);
    if (!result.IsSuccess()) {
      log_->Warning("The device could not be registered: " +
                    Describe(result.Error(), result.StatusCode(), result.ErrorKind()));
    }
  } catch (const std::exception& e) {
    log_->Warning(std::string("Device registration failed: ") + e.what());
  }
}

engine::Task<std::optional<velmora::DeviceRegistration>> AuthService::EnsureDeviceRegisteredAsync(
    std::optional<DeviceInfo> info) {
  auto self = engine::KeepAlive(this);
  // The given info is ignored when a registration is already held; it does not update the one the
  // backend has.
  if (HoldsDeviceRegistration()) co_return device_;
  // Sent with whatever token there is: signed out, the client refuses it.
  auto token = co_await AccessTokenOrEmptyAsync();
  // Without info from the caller, the current device's own description is sent.
  auto result = co_await SendDeviceRegistrationAsync(info ? std::move(*info) : DeviceInfo::Current(), std::move(token));
  if (!result.IsSuccess()) {
    LogApiFailure("Device registration", result, false);
    co_return std::nullopt;
  }
  co_return device_;
}

engine::Task<std::optional<velmora::DeviceRegistration>> AuthService::RegisterDeviceWithInfoAsync(
    std::optional<DeviceInfo> info) {
  auto self = engine::KeepAlive(this);
  auto registration = co_await EnsureDeviceRegisteredAsync(std::move(info));
  if (!registration) log_->Warning("This device is not registered with the backend.");
  co_return registration;
}

// False covers three cases: no usable token, a failed check and a device the backend does not
// know. The last is the only one a successful answer gives.
engine::Task<bool> AuthService::CheckDeviceAsync() {
  auto self = engine::KeepAlive(this);
  const auto token = co_await AccessTokenOrEmptyAsync();
  if (engine::text::IsBlank(token)) co_return false;
  auto result = co_await backend_->CheckDeviceAsync(device::GetDeviceId(), token);
  if (!result.IsSuccess()) {
    log_->Warning("The device check failed: " + SanitizeFailureText(result.Error()));
    co_return false;
  }
  co_return result.Value().Registered;
}

engine::Task<void> AuthService::SyncCountryAsync() {
  // Started without awaiting: nothing may escape it.
  auto self = engine::KeepAlive(this);
  try {
    // The argument of value_or is evaluated even when a stored code exists, so the region is
    // looked up each time; the stored code still wins.
    const auto country = CountryCodes::GetStoredCountryCode().value_or(RegionOrEmpty());
    if (engine::text::IsBlank(country)) co_return;
    // The backend knows it already.
    if (currentUser_ && !engine::text::IsBlank(currentUser_->CountryCode)) co_return;
    const auto token = co_await AccessTokenOrEmptyAsync();
    if (engine::text::IsBlank(token)) co_return;
    auto result = co_await backend_->UpdateCountryAsync(country, token);
    if (!result.IsSuccess()) {
      log_->Warning("The country could not be stored: " +
                    Describe(result.Error(), result.StatusCode(), result.ErrorKind()));
    } else if (currentUser_) {
      // The record is shared as const with whoever called CurrentUser, so the country goes into a
      // copy that then takes its place.
      auto updated = std::make_shared<UserRecord>(*currentUser_);
      updated->CountryCode = country;
      currentUser_ = std::move(updated);
    }
  } catch (const std::exception& e) {
    log_->Warning(std::string("Storing the country failed: ") + e.what());
  }
}

// Needs no session. False means either that no account exists or that the check failed, and only
// the log tells them apart; an answer without the Exists field counts as no account.
engine::Task<bool> AuthService::CheckEmailAsync(std::string email, EmailCheckPurpose purpose) {
  auto result = co_await backend_->CheckEmailAsync(std::move(email), {}, purpose);
  if (!result.IsSuccess()) {
    LogApiFailure("E-mail check", result, true);
    co_return false;
  }
  const bool exists = result.Value().Exists.value_or(false);
  log_->Info(exists ? "An account exists for the e-mail." : "No account exists for the e-mail.");
  co_return exists;
}

// Two levels are tested: whether the call succeeded, then whether the answer confirms the
// operation. The first logs the sanitized error, the second only the caller's sentence.
bool AuthService::Accepted(const ApiResult<ApiMessageResponse>& result, std::string_view refused,
                           std::string_view unconfirmed) {
  if (!result.IsSuccess()) {
    log_->Warning(std::string(refused) + ": " + Describe(result.Error(), result.StatusCode(), result.ErrorKind()));
    return false;
  }
  if (!result.Value().Success) log_->Warning(std::string(unconfirmed));
  return result.Value().Success;
}

engine::Task<bool> AuthService::RequestResetCodeAsync(CodeConfirmationRequest request) {
  auto self = engine::KeepAlive(this);
  auto result = co_await backend_->RequestResetCodeAsync(std::move(request));
  co_return Accepted(result, "The reset code request was refused", "The backend did not accept the reset code request.");
}

engine::Task<bool> AuthService::ResetPasswordAsync(NewPasswordRequest request) {
  auto self = engine::KeepAlive(this);
  // Cleared first, so that LastCodeFailure speaks of this attempt and is empty after a success.
  lastCodeFailure_.reset();
  auto result = co_await backend_->ConfirmResetCodeAsync(CodeConfirmationRequest{
      std::move(request.Email), std::move(request.Code), request.NewPassword.value_or(std::string())});
  // Accepted yields only a flag, so the keyword is kept here; with it the caller can tell an
  // expired code from an invalid one.
  if (!result.IsSuccess()) lastCodeFailure_ = CodeKeywordOf(result.Error());
  co_return Accepted(result, "The password reset was refused", "The password reset was not confirmed.");
}

engine::Task<bool> AuthService::SaveUserDataAsync(engine::json::OrderedJson record) {
  auto self = engine::KeepAlive(this);
  const auto token = co_await AccessTokenOrEmptyAsync();
  if (engine::text::IsBlank(token)) {
    log_->Warning("Saving the user's data needs a signed-in user.");
    co_return false;
  }
  auto result = co_await backend_->SaveUserDataAsync(std::move(record), token);
  if (!result.IsSuccess()) {
    LogApiFailure("Saving the user's data", result, false);
    co_return false;
  }
  if (result.Value().Success) {
    log_->Info(result.Value().Message);
  } else {
    log_->Warning("The backend did not take the user's data: " + SanitizeFailureText(result.Value().Message));
  }
  // The flag decides the result, not the answered call: a reply with Success false is logged as a
  // warning and returned as false.
  co_return result.Value().Success;
}

// Creates the account but stores no session; signing in is a separate call. A refusal may come as
// a failed call or as an answer with Success false, and both end as Refused unless the address is
// taken.
engine::Task<RegistrationReply> AuthService::RegisterAsync(ProviderSignInRequest request) {
  lastCodeFailure_.reset();
  auto result = co_await backend_->RegisterAccountAsync(std::move(request));
  if (!result.IsSuccess()) {
    LogApiFailure("Registration", result, true);
    // Set before the reply is chosen, so a caller who gets Refused can look up whether the code
    // was the reason; a refusal without a code keyword leaves it empty.
    lastCodeFailure_ = CodeKeywordOf(result.Error());
    // Only the owner of the address, who received the right code, is told.
    if (result.StatusCode() == 409 && ContainsIgnoringCase(result.Error(), routes::keywords::kEmailTaken)) {
      // Needs both the status and the keyword: a 409 with another text ends as Refused.
      co_return RegistrationReply::EmailTaken;
    }
    co_return RegistrationReply::Refused;
  }
  if (result.Value().Success) {
    log_->Info(result.Value().Message);
    co_return RegistrationReply::Created;
  }
  log_->Warning(SanitizeFailureText(result.Value().Message));
  co_return RegistrationReply::Refused;
}

// Drops what belongs to the session that ended. Without the device reset, the next sign-in would
// find a registration held and skip its own.
void AuthService::ClearLocalSession() {
  tokens_->ClearSession();
  currentUser_.reset();
  device_.reset();
  if (analytics_) analytics_->ClearProfileId();
}

engine::Task<bool> AuthService::SignOutAsync() {
  // The refresh token is read while the session is still stored. The local state goes only after
  // the backend confirms, so a failed sign-out leaves the user signed in and able to try again.
  auto result = co_await backend_->RevokeSessionAsync(tokens_->GetRefreshToken());
  if (!result.IsSuccess()) {
    LogApiFailure("Sign-out", result, false);
    co_return false;
  }
  if (!result.Value().Success) {
    log_->Warning("The backend did not confirm the sign-out; the session stays.");
    co_return false;
  }
  ClearLocalSession();
  log_->Info("Signed out.");
  co_return true;
}

engine::Task<bool> AuthService::DeleteAccountAsync() {
  try {
    // Asks the provider directly: an exception while getting the token ends in the handler below
    // and is logged as an error, not as a signed-out user.
    const auto token = co_await tokens_->GetAccessTokenAsync();
    if (engine::text::IsBlank(token)) {
      log_->Warning("Account deletion needs a signed-in user.");
      co_return false;
    }
    auto result = co_await backend_->DeleteAccountAsync(token);
    if (!result.IsSuccess()) {
      LogApiFailure("Account deletion", result, false);
      co_return false;
    }
    if (!result.Value().Success) {
      log_->Warning("The backend did not confirm the account deletion.");
      co_return false;
    }
    // Reached only with a confirmed deletion; the returns above leave tokens, record and device
    // registration in place.
    ClearLocalSession();
    log_->Info("The account was deleted.");
    co_return true;
  } catch (const std::exception& e) {
    log_->Error(std::string("Account deletion failed: ") + e.what());
  }
  co_return false;
}

engine::Task<bool> AuthService::ReportSeenVersionAsync(double version) {
  auto self = engine::KeepAlive(this);
  const auto token = co_await AccessTokenOrEmptyAsync();
  if (engine::text::IsBlank(token)) {
    log_->Warning("The seen version needs a signed-in user.");
    co_return false;
  }
  auto result = co_await backend_->ReportSeenVersionAsync(version, token);
  if (!result.IsSuccess()) {
    log_->Warning("The seen version could not be stored: " + SanitizeFailureText(result.Error()));
    co_return false;
  }
  // Carries the stored version into the held record without another profile read, again through a
  // copy because the old object is shared. With no record held, the backend alone has the new
  // value.
  if (currentUser_) {
    auto updated = std::make_shared<UserRecord>(*currentUser_);
    updated->SeenVersion = version;
    currentUser_ = std::move(updated);
  }
  co_return true;
}

}  // namespace velmora
