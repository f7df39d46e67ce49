/*
 * Keeps accounts, codes, tokens and received requests in memory, so they last as long as the
 * object. A sign-in goes from IssueCode through TakeCode to IssueTokens, and TakeRefreshToken
 * leads to the next pair. Each method takes the one mutex itself and returns copies, so results
 * stay valid after the lock is released. The mutex is not recursive: a method must not call
 * another locking one while holding it.
 */
#include "sample_backend/routes/AccountBackendState.h"

#include <chrono>

#include "engine/core/Crypto.h"

namespace velmora::sample_backend {

void AccountBackendState::AddAccount(Account account) {
  std::lock_guard lock(mutex_);
  auto email = account.email;
  // Replaces an account already stored under the same address. The key is compared exactly, case
  // included.
  accounts_[email] = std::move(account);
}

std::optional<AccountBackendState::Account> AccountBackendState::FindAccount(const std::string& email) const {
  std::lock_guard lock(mutex_);
  auto found = accounts_.find(email);
  if (found == accounts_.end()) return std::nullopt;
  return found->second;
}

bool AccountBackendState::RemoveAccountOf(const std::string& accessToken) {
  std::lock_guard lock(mutex_);
  auto token = accessTokens_.find(accessToken);
  if (token == accessTokens_.end()) return false;
  // The account goes first because the token's entry holds its address; erasing that entry earlier
  // would invalidate token->second.
  accounts_.erase(token->second);
  accessTokens_.erase(token);
  return true;
}

void AccountBackendState::SetBrowserUser(std::string email) {
  std::lock_guard lock(mutex_);
  browserUser_ = std::move(email);
}

std::string AccountBackendState::BrowserUser() const {
  std::lock_guard lock(mutex_);
  return browserUser_;
}

std::string AccountBackendState::IssueCode(IssuedCode code) {
  std::lock_guard lock(mutex_);
  // The counter is shared with IssueTokens and keeps values distinct: the first code starts
  // "code-1-", and a token pair issued next has serial 2. Nine random bytes add twelve characters.
  auto value = "code-" + std::to_string(nextId_++) + "-" + engine::crypto::Base64UrlEncode(engine::crypto::RandomBytes(9));
  codes_[value] = std::move(code);
  return value;
}

std::optional<AccountBackendState::IssuedCode> AccountBackendState::TakeCode(const std::string& code) {
  std::lock_guard lock(mutex_);
  auto found = codes_.find(code);
  if (found == codes_.end()) return std::nullopt;
  // Moved out and erased under one lock, so of two simultaneous exchanges only one gets the code.
  auto issued = std::move(found->second);
  codes_.erase(found);
  return issued;
}

void AccountBackendState::SetNowSeconds(std::int64_t seconds) {
  std::lock_guard lock(mutex_);
  nowSeconds_ = seconds;
}

std::int64_t AccountBackendState::NowSeconds() const {
  std::lock_guard lock(mutex_);
  // Once set, the given time stays until the next SetNowSeconds; it does not advance by itself.
  if (nowSeconds_) return *nowSeconds_;
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void AccountBackendState::SetAccessTokenLifetimeSeconds(std::int64_t seconds) {
  std::lock_guard lock(mutex_);
  // Applies to tokens issued from now on; the expiry written into earlier ones does not change.
  lifetimeSeconds_ = seconds;
}

AccountBackendState::TokenPair AccountBackendState::IssueTokens(const std::string& email) {
  // Read before locking, because NowSeconds takes the same mutex and would deadlock inside the
  // lock.
  const auto now = NowSeconds();
  std::lock_guard lock(mutex_);
  const auto serial = std::to_string(nextId_++);
  // A JSON web token in shape (unsigned): header, claims, signature.
  const auto claims = R"({"sub":")" + serial + R"(","exp":)" + std::to_string(now + lifetimeSeconds_) + "}";
  // With serial 2, time 1000 and the default lifetime, the claims are {"sub":"2","exp":4600} and
  // the last part is "sig2". The serial keeps pairs issued in the same second apart.
  TokenPair pair{engine::crypto::Base64UrlEncode(std::string_view(R"({"alg":"none","typ":"JWT"})")) + "." +
                     engine::crypto::Base64UrlEncode(std::string_view(claims)) + ".sig" + serial,
                 "refresh-" + serial + "-" + engine::crypto::Base64UrlEncode(engine::crypto::RandomBytes(9))};
  accessTokens_[pair.accessToken] = email;
  refreshTokens_[pair.refreshToken] = email;
  return pair;
}

std::optional<std::string> AccountBackendState::TakeRefreshToken(const std::string& refreshToken) {
  std::lock_guard lock(mutex_);
  auto found = refreshTokens_.find(refreshToken);
  if (found == refreshTokens_.end()) return std::nullopt;
  auto email = found->second;
  refreshTokens_.erase(found);
  // Counts only tokens that were found; RevokeRefreshToken leaves the count alone.
  ++refreshCount_;
  return email;
}

bool AccountBackendState::RevokeRefreshToken(const std::string& refreshToken) {
  std::lock_guard lock(mutex_);
  return refreshTokens_.erase(refreshToken) > 0;
}

std::optional<std::string> AccountBackendState::AccountOfAccessToken(const std::string& accessToken) const {
  std::lock_guard lock(mutex_);
  auto found = accessTokens_.find(accessToken);
  if (found == accessTokens_.end()) return std::nullopt;
  return found->second;
}

int AccountBackendState::RefreshCount() const {
  std::lock_guard lock(mutex_);
  return refreshCount_;
}

void AccountBackendState::AddCodeRequest(CodeRequest request) {
  std::lock_guard lock(mutex_);
  codeRequests_.push_back(std::move(request));
}

std::vector<AccountBackendState::CodeRequest> AccountBackendState::CodeRequests() const {
  std::lock_guard lock(mutex_);
  return codeRequests_;
}

void AccountBackendState::AddDevice(DeviceRecord device) {
  std::lock_guard lock(mutex_);
  devices_.push_back(std::move(device));
}

std::vector<AccountBackendState::DeviceRecord> AccountBackendState::Devices() const {
  std::lock_guard lock(mutex_);
  return devices_;
}

}  // namespace velmora::sample_backend
