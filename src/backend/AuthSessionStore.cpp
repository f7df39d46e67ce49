/*
 * Keeps the signed-in session in memory, mirrors it in encrypted preferences and hands out access
 * tokens, refreshing them near expiry. After construction version_ moves with every change of the
 * session, generation_ only when one is set or cleared, so a token refresh leaves the generation
 * alone and raises no event. Changes take changeLock_, then storageLock_ for the stored copy, with
 * stateLock_ innermost and held briefly; new code must keep that order. Refreshes run one at a
 * time behind refreshGate_, and their outcome is applied only if the session they started from is
 * still current.
 */
#include "backend/AuthSessionStore.h"

#include <chrono>
#include <exception>
#include <limits>
#include <typeinfo>
#include <stdexcept>
#include <utility>
#include <vector>

#include "app/host/Device.h"
#include "app/logging/ILogService.h"
#include "app/prefs/EncryptedPrefs.h"
#include "backend/IBackendApi.h"
#include "engine/core/Crypto.h"
#include "engine/core/Json.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"

namespace velmora {
namespace {

// The stored text of the session; throws when it decodes to nothing.
AuthSession DecodeSession(const std::string& text) {
  if (engine::text::IsBlank(text)) throw std::runtime_error("the stored session is empty");
  auto document = engine::json::Parse(text);
  // Valid JSON such as null or [] is turned away here, before the record is decoded.
  if (!document.is_object()) throw std::runtime_error("the stored session is not a JSON object");
  return engine::json::Deserialize<AuthSession>(text);
}

// Releases the refresh gate however the holder's coroutine ends.
struct GateRelease {
  // Shares ownership, so the gate still exists at release time even if the store has let go of it.
  std::shared_ptr<engine::AsyncSemaphore> gate;
  ~GateRelease() { gate->Release(); }
};

// Tells a refusal of the refresh token from a passing failure. A 401 answer means the session is
// of no more use; a 500, or a time-out with status 0, does not, and the session is kept for a
// later try.
bool IsRefreshRejected(const ApiResult<AuthSession>& result) {
  const auto status = result.StatusCode();
  return result.ErrorKind() == ApiErrorKind::Http && (status == 400 || status == 401 || status == 403 || status == 404);
}

// Gives, for example, "status 401, kind 2": numbers only, without the error text.
std::string Describe(const ApiResult<AuthSession>& result) {
  return "status " + std::to_string(result.StatusCode()) + ", kind " +
         std::to_string(static_cast<int>(result.ErrorKind()));
}

}  // namespace

// Loads the stored session, if there is one. session_ is assigned last, so an exception in any
// earlier step leaves the store signed out instead of failing the construction. No event is raised
// and both counters keep their initial values.
AuthSessionStore::AuthSessionStore(std::shared_ptr<ILogService> log, std::shared_ptr<IBackendApi> backend)
    : log_(std::move(log)),
      refreshGate_(std::make_shared<engine::AsyncSemaphore>(1, 1)),
      backend_(std::move(backend)) {
  if (!EncryptedPrefs::HasEncryptedPref(kSessionKey)) return;
  try {
    const bool readable = EncryptedPrefs::IsEncryptedPrefReadable(kSessionKey);
    // A value in the old plain form is read as it stands.
    const auto text = readable ? EncryptedPrefs::GetEncryptedPref(kSessionKey, "")
                               : engine::PlayerPrefs::GetString(kSessionKey);
    auto session = std::make_shared<const AuthSession>(DecodeSession(text));
    if (readable) {
      log_->Info("The stored session was loaded");
    } else {
      // Writing the plain value back encrypted means that the next start takes the readable
      // branch.
      SaveSession(*session);
      log_->Info("The stored session was in the plain form and was written back encrypted");
    }
    std::lock_guard state(stateLock_);
    session_ = std::move(session);
  } catch (const std::exception& error) {
    log_->Warning(std::string("The stored session cannot be read; starting signed out: ") + error.what());
  }
}

// A caller can note this number and compare it later: it is unchanged after a token refresh but
// differs after any sign-in or sign-out.
std::int64_t AuthSessionStore::SessionGeneration() const {
  std::lock_guard state(stateLock_);
  return generation_;
}

bool AuthSessionStore::HasSession() const {
  std::lock_guard state(stateLock_);
  return session_ != nullptr;
}

void AuthSessionStore::SetSession(const AuthSession& session) {
  std::int64_t generation = 0;
  {
    std::lock_guard change(changeLock_);
    auto stored = std::make_shared<const AuthSession>(session);
    std::int64_t version = 0;
    {
      std::lock_guard state(stateLock_);
      // Session and both counters change under one lock, so no reader sees a new session with an
      // old version.
      session_ = stored;
      version = ++version_;
      generation = ++generation_;
    }
    // Runs with stateLock_ released, because PersistIfCurrent takes it again, but still under
    // changeLock_, so no other change comes between memory and storage.
    PersistIfCurrent(stored, version);
  }
  // Raised after all locks are released, so a handler can call back into the store.
  RaiseSessionChanged(generation);
}

void AuthSessionStore::ClearSession() { ClearSessionWhen(std::nullopt, std::nullopt, std::nullopt); }

std::string AuthSessionStore::GetRefreshToken() const {
  std::lock_guard state(stateLock_);
  if (!session_) throw std::logic_error(std::string(kNoSessionText));
  return session_->RefreshToken;
}

// Clears the session if the given conditions hold; an absent condition is not checked, and with
// none the clearing always happens. The refresh token counts only together with a version.
// Clearing an already empty store still advances both counters and raises the event. False means
// that nothing was changed.
bool AuthSessionStore::ClearSessionWhen(std::optional<std::string> refreshToken,
                                        std::optional<std::int64_t> expectedVersion,
                                        std::optional<std::int64_t> expectedGeneration) {
  std::int64_t generation = 0;
  {
    std::lock_guard change(changeLock_);
    std::int64_t version = 0;
    {
      std::lock_guard state(stateLock_);
      if (expectedVersion &&
          (*expectedVersion != version_ || !session_ || !refreshToken || session_->RefreshToken != *refreshToken)) {
        return false;
      }
      if (expectedGeneration && *expectedGeneration != generation_) return false;
      session_.reset();
      version = ++version_;
      generation = ++generation_;
    }
    DeleteStoredSessionIfCleared(version, generation);
  }
  RaiseSessionChanged(generation);
  return true;
}

bool AuthSessionStore::ClearSessionIfRefreshToken(const std::string& refreshToken, std::int64_t version) {
  return ClearSessionWhen(refreshToken, version, std::nullopt);
}

// The refresh path's counterpart to SetSession: it applies new tokens only over the very session
// that was refreshed. The generation stays as it is and no event is raised, since the same user
// remains signed in.
bool AuthSessionStore::ReplaceSessionIfCurrent(const AuthSession& session, const std::string& refreshToken,
                                               std::int64_t version) {
  std::lock_guard change(changeLock_);
  auto replacement = std::make_shared<const AuthSession>(session);
  std::int64_t newVersion = 0;
  {
    std::lock_guard state(stateLock_);
    if (version != version_ || !session_ || session_->RefreshToken != refreshToken) return false;
    session_ = replacement;
    newVersion = ++version_;
  }
  PersistIfCurrent(replacement, newVersion);
  return true;
}

// Checks under the storage lock that the session is still the current one, then writes it.
// stateLock_ is dropped before the write, so readers are not held up by storage. A failed write is
// only logged: the session stays usable in memory but may be gone at the next start.
void AuthSessionStore::PersistIfCurrent(const std::shared_ptr<const AuthSession>& session, std::int64_t version) {
  std::lock_guard storage(storageLock_);
  {
    std::lock_guard state(stateLock_);
    if (version != version_ || session_ != session) return;
  }
  try {
    SaveSession(*session);
    log_->Info("The session was stored");
  } catch (const std::exception& error) {
    log_->Error(std::string("The session could not be stored: ") + error.what());
  }
}

void AuthSessionStore::DeleteStoredSessionIfCleared(std::int64_t version, std::int64_t generation) {
  std::lock_guard storage(storageLock_);
  {
    std::lock_guard state(stateLock_);
    // A session set in the meantime must keep its stored copy, so the deletion goes ahead only
    // while the store is still empty and both counters match.
    if (version != version_ || generation != generation_ || session_) return;
  }
  try {
    if (!EncryptedPrefs::HasEncryptedPref(kSessionKey)) return;
    EncryptedPrefs::DeleteEncryptedPref(kSessionKey);
    if (!EncryptedPrefs::SaveEncryptedPrefs()) throw std::runtime_error("the preferences could not be saved");
    log_->Info("The stored session was deleted");
  } catch (const std::exception& error) {
    log_->Error(std::string("The stored session could not be deleted: ") + error.what());
  }
}

// Throws when saving fails; the callers catch it and decide what that means.
void AuthSessionStore::SaveSession(const AuthSession& session) {
  EncryptedPrefs::SetEncryptedPref(kSessionKey, engine::json::Serialize(session));
  if (!EncryptedPrefs::SaveEncryptedPrefs()) throw std::runtime_error("the preferences could not be saved");
}

void AuthSessionStore::RaiseSessionChanged(std::int64_t generation) {
  // Handler exceptions come to this callback and are logged by type name alone, without their
  // text. Something thrown that is not a std::exception keeps the text "an unknown error".
  sessionChanged_.InvokeEach(
      [this](std::exception_ptr error) {
        std::string type = "an unknown error";
        try {
          std::rethrow_exception(error);
        } catch (const std::exception& e) {
          type = typeid(e).name();
        } catch (...) {
        }
        log_->Warning("A session-changed handler failed: " + type);
      },
      generation);
}

engine::Task<std::string> AuthSessionStore::GetAccessTokenAsync() {
  auto gate = refreshGate_;
  auto log = log_;
  auto backend = backend_;
  co_await gate->WaitAsync();
  // Created only after the wait has succeeded, so a wait that throws does not release a place it
  // never took.
  GateRelease release{gate};

  std::shared_ptr<const AuthSession> session;
  std::int64_t version = 0;
  {
    std::lock_guard state(stateLock_);
    // Read after the gate is passed: a caller that waited through another's refresh sees the new
    // token here and returns it without a second refresh. The version is taken with the session,
    // so the outcome can be matched to it later.
    session = session_;
    version = version_;
  }
  if (!session) throw std::runtime_error(std::string(kNoSessionText));
  if (!IsAccessTokenExpiring(session->AccessToken)) co_return session->AccessToken;

  log->Info("The access token expires; refreshing the session");
  auto refreshed =
      co_await backend->RefreshTokensAsync(session->RefreshToken, device::GetDeviceId(), device::GetStoreName());
  if (refreshed.IsSuccess()) {
    // The session may have changed while the request ran. If the user signed out and the version
    // went from 4 to 5, the new tokens are dropped rather than signing the user in again.
    if (!ReplaceSessionIfCurrent(refreshed.Value(), session->RefreshToken, version)) {
      throw std::logic_error(std::string(kSessionChangedText));
    }
    log->Info("The session was refreshed");
    co_return refreshed.Value().AccessToken;
  }
  // The clearing is conditional too, so a refused old token cannot end a newer session. Whether or
  // not it clears, the call ends with the exception below.
  if (IsRefreshRejected(refreshed) && ClearSessionIfRefreshToken(session->RefreshToken, version)) {
    log->Info("The refresh was refused; the session was cleared (" + Describe(refreshed) + ")");
  }
  log->Warning("The session could not be refreshed: " + refreshed.Error() + " (" + Describe(refreshed) + ")");
  throw std::runtime_error(std::string(kRefreshFailedPrefix) + refreshed.Error());
}

// Reads the expiry from the token's middle part. Whatever cannot be read counts as expiring, which
// leads to a refresh rather than to the use of a doubtful token.
bool AuthSessionStore::IsAccessTokenExpiring(std::string_view token) const {
  try {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Splits at each dot and keeps empty parts: "a..c" gives three parts, an empty token gives
    // one.
    while (true) {
      const auto dot = token.find('.', start);
      parts.push_back(token.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
      if (dot == std::string_view::npos) break;
      start = dot + 1;
    }
    if (parts.size() != 3) return true;
    auto payload = engine::crypto::Base64UrlDecode(parts[1]);
    if (!payload) throw std::runtime_error("the token's payload is not Base64");
    const auto text = engine::crypto::ToText(*payload);
    if (!engine::text::IsValidUtf8(text)) throw std::runtime_error("the token's payload is not UTF-8");
    const auto claims = engine::json::Parse(text);
    if (!claims.is_object()) throw std::runtime_error("the token's payload is not a JSON object");
    // A token without an expiry, or with a null one, keeps 0 and so counts as long expired.
    std::int64_t expiry = 0;
    if (auto found = claims.find("exp"); found != claims.end() && !found->is_null()) {
      if (!found->is_number_integer() && !found->is_number_unsigned()) {
        throw std::runtime_error("the token's expiry is not an integer");
      }
      // An expiry at or past 2^63 seconds is as far away as one can be.
      expiry = found->is_number_unsigned() && found->get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max()
                   ? std::numeric_limits<std::int64_t>::max()
                   : found->get<std::int64_t>();
    }
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(engine::Time::UtcNow().time_since_epoch()).count();
    // An expiry within the margin of the smallest time has long passed.
    if (expiry < std::numeric_limits<std::int64_t>::min() + kRefreshMarginSeconds) return true;
    // With a margin of 60, for example, an expiry of 1000 would count as expiring from 940 on,
    // that moment included.
    return now >= expiry - kRefreshMarginSeconds;
  } catch (const std::exception& error) {
    // The message describes the token's shape, never its content.
    log_->Warning(std::string("The access token cannot be read; it counts as expiring: ") + error.what());
    return true;
  }
}

}  // namespace velmora
