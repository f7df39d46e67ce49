#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "backend/AccountBodies.h"
#include "sample_backend/routes/AccountService.h"

namespace velmora::testing {

// The sample backend's own account logic (AccountService, as velmora-backend
// runs it) over an in-memory database, for the tests of the client's account
// side: the same routes, codes, tokens and answers as the real server. What it
// adds is only what no route offers a test: accounts made directly, the
// server's clock set by the test, the lines the server printed (the codes),
// and what the routes received.
class TestAccountBackend {
 public:
  struct Seed {
    std::string email;
    std::string password;
    std::string name;
  };
  struct CodeRequest {
    std::string path;
    CodeRequestBody body;
  };
  struct DeviceRecord {
    DeviceBody body;
    std::string bearerToken;
  };
  struct TokenPair {
    std::string accessToken;
    std::string refreshToken;
  };

  TestAccountBackend();
  TestAccountBackend(const TestAccountBackend&) = delete;
  TestAccountBackend& operator=(const TestAccountBackend&) = delete;

  // The answer of the account routes; none for a path they do not serve.
  // Called on the local server's thread.
  std::optional<sample_backend::RouteResponse> Route(const sample_backend::RouteRequest& request);

  // A confirmed account, written to the store (no password rule applies).
  void AddAccount(Seed seed);
  std::optional<sample_backend::Account> FindAccount(const std::string& email);
  bool HasPassword(const std::string& email, const std::string& password);
  void MakeStaff(const std::string& email);
  // A new session of a seeded account, signed in with its seeded password.
  TokenPair IssueTokens(const std::string& email);
  // The e-mail of the account a current access token belongs to.
  std::optional<std::string> AccountOfAccessToken(const std::string& accessToken);
  // What a user does on the authorize page the client opened: posts the form
  // with the address's query and the credentials; the answer redirects the
  // browser to the client's listener. The form body to post to `address`'s
  // path (application/x-www-form-urlencoded).
  static std::string AuthorizeForm(const std::string& address, const std::string& email, const std::string& password);
  // The code the authorize page gives a browser that signs in there for the
  // redirect address and the S256 challenge of `verifier`; empty when the
  // page refused.
  std::string BrowserCode(const std::string& redirectUri, const std::string& verifier, const std::string& email,
                          const std::string& password);

  // The clock of codes and tokens, in seconds since 1970; the engine's
  // simulated time when the fixture made the backend.
  void SetNowSeconds(std::int64_t seconds) { now_ = seconds; }
  std::int64_t NowSeconds() const { return now_; }

  // The last code the server printed for the address (as its mail); empty when none.
  std::string LastCode(const std::string& email) const;
  std::vector<std::string> LogLines() const;
  // The requests the code routes received, and the device registrations.
  std::vector<CodeRequest> CodeRequests() const;
  std::vector<DeviceRecord> Devices() const;
  // How many refreshes the backend answered with new tokens.
  int RefreshCount() const;

 private:
  std::atomic<std::int64_t> now_{0};
  sample_backend::AccountStore store_{std::string(sample_backend::AccountStore::kInMemory)};
  sample_backend::PasswordHasher hasher_{1000};
  sample_backend::TokenSigner signer_;
  sample_backend::AccountService service_;

  mutable std::mutex mutex_;
  std::map<std::string, std::string> seededPasswords_;
  std::vector<std::string> log_;
  std::vector<CodeRequest> codeRequests_;
  std::vector<DeviceRecord> devices_;
  int refreshCount_ = 0;
};

}  // namespace velmora::testing
