#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "backend/AccountBodies.h"

namespace velmora::sample_backend {

// The accounts the sample backend knows and the sign-in state it keeps: the
// codes its authorize page issued (with their PKCE challenges), the tokens it
// handed out and what the account routes received. The routes run on the
// server's threads, so every member is reached under the lock.
class AccountBackendState {
 public:
  struct Account {
    std::string email;
    std::string password;
    std::string name;
  };
  // A code issued by the authorize page.
  struct IssuedCode {
    std::string redirectUri;
    std::string codeChallenge;
    std::string challengeMethod;
    std::string email;
  };
  struct CodeRequest {
    std::string path;
    CodeRequestBody body;
  };
  struct DeviceRecord {
    DeviceBody body;
    std::string bearerToken;
  };

  void AddAccount(Account account);
  std::optional<Account> FindAccount(const std::string& email) const;
  bool RemoveAccountOf(const std::string& accessToken);

  // Who the authorize page signs in (the provider's signed-in user).
  void SetBrowserUser(std::string email);
  std::string BrowserUser() const;
  std::string IssueCode(IssuedCode code);
  // Takes the code out: a code is exchanged once.
  std::optional<IssuedCode> TakeCode(const std::string& code);

  // The clock of the tokens' expiry (seconds since 1970); the wall clock
  // until set, so that a test can run on its engine's simulated time.
  void SetNowSeconds(std::int64_t seconds);
  std::int64_t NowSeconds() const;
  void SetAccessTokenLifetimeSeconds(std::int64_t seconds);

  struct TokenPair {
    std::string accessToken;
    std::string refreshToken;
  };
  TokenPair IssueTokens(const std::string& email);
  // The account of a refresh token, which is then used up.
  std::optional<std::string> TakeRefreshToken(const std::string& refreshToken);
  bool RevokeRefreshToken(const std::string& refreshToken);
  // The account of a current access token.
  std::optional<std::string> AccountOfAccessToken(const std::string& accessToken) const;
  int RefreshCount() const;

  void AddCodeRequest(CodeRequest request);
  std::vector<CodeRequest> CodeRequests() const;
  void AddDevice(DeviceRecord device);
  std::vector<DeviceRecord> Devices() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, Account> accounts_;
  std::string browserUser_ = "browser.user@example.org";
  std::map<std::string, IssuedCode> codes_;
  std::map<std::string, std::string> refreshTokens_;
  std::map<std::string, std::string> accessTokens_;
  std::optional<std::int64_t> nowSeconds_;
  std::int64_t lifetimeSeconds_ = 3600;
  int nextId_ = 1;
  int refreshCount_ = 0;
  std::vector<CodeRequest> codeRequests_;
  std::vector<DeviceRecord> devices_;
};

}  // namespace velmora::sample_backend
