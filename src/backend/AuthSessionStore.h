#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "backend/IAuthTokenProvider.h"
#include "engine/core/Container.h"

namespace velmora {

class IBackendApi;
class ILogService;

// The signed-in user's session: kept encrypted in the preferences under one
// key (so it survives a restart), and handing out an access token that is
// refreshed once it expires within 120 s.
//
// - One refresh at a time: callers of GetAccessTokenAsync pass a one-slot
//   gate, so twenty callers of an expiring token cause one refresh and all
//   receive the new token.
// - A refresh the backend rejects (kind 2 with 400, 401, 403 or 404) clears
//   the session; network and server failures keep it.
// - Two counters tell concurrent changes apart: the version moves on every
//   set, clear and refresh, the generation only on set and clear. A refresh
//   that finishes after a sign-out or a new sign-in never brings back the
//   old session, and the stored record always follows the latest change.
// - Tokens never reach the log.
class AuthSessionStore : public IAuthTokenProvider {
 public:
  using Deps = engine::Inject<ILogService, IBackendApi>;

  // The preference key of the stored session.
  static constexpr std::string_view kSessionKey = "auth.session";
  // How long before its expiry an access token counts as expiring.
  static constexpr std::int64_t kRefreshMarginSeconds = 120;
  static constexpr std::string_view kNoSessionText = "There is no signed-in session";
  static constexpr std::string_view kSessionChangedText = "The session changed while its tokens were refreshed";
  static constexpr std::string_view kRefreshFailedPrefix = "The session could not be refreshed: ";

  // Loads the stored session, if any.
  AuthSessionStore(std::shared_ptr<ILogService> log, std::shared_ptr<IBackendApi> backend);

  engine::Event<std::int64_t>& SessionChanged() override { return sessionChanged_; }
  std::int64_t SessionGeneration() const override;
  bool HasSession() const override;
  void SetSession(const AuthSession& session) override;
  engine::Task<std::string> GetAccessTokenAsync() override;
  std::string GetRefreshToken() const override;
  void ClearSession() override;

  // Whether the token counts as expiring now (engine UTC time): not a
  // three-part JSON web token, an unreadable payload, no expiry claim, or
  // now >= expiry - 120 s.
  bool IsAccessTokenExpiring(std::string_view token) const;

 private:
  bool ClearSessionWhen(std::optional<std::string> refreshToken, std::optional<std::int64_t> expectedVersion,
                        std::optional<std::int64_t> expectedGeneration);
  bool ClearSessionIfRefreshToken(const std::string& refreshToken, std::int64_t version);
  bool ReplaceSessionIfCurrent(const AuthSession& session, const std::string& refreshToken, std::int64_t version);
  void PersistIfCurrent(const std::shared_ptr<const AuthSession>& session, std::int64_t version);
  void DeleteStoredSessionIfCleared(std::int64_t version, std::int64_t generation);
  void SaveSession(const AuthSession& session);
  void RaiseSessionChanged(std::int64_t generation);

  engine::Event<std::int64_t> sessionChanged_;
  std::shared_ptr<ILogService> log_;
  // Lock order: change, then state; storage, then state; change outside storage.
  std::mutex changeLock_;
  mutable std::mutex stateLock_;
  std::mutex storageLock_;
  std::shared_ptr<engine::AsyncSemaphore> refreshGate_;
  std::shared_ptr<const AuthSession> session_;
  std::int64_t version_ = 0;
  std::int64_t generation_ = 0;
  std::shared_ptr<IBackendApi> backend_;
};

}  // namespace velmora
