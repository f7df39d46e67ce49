#include "backend/support/TestAccountBackend.h"

#include <stdexcept>

#include "backend/AccountReplies.h"
#include "backend/BackendRoutes.h"
#include "engine/core/Crypto.h"
#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "engine/web/Url.h"

namespace velmora::testing {
namespace {

namespace text = engine::text;
using sample_backend::RouteRequest;
using sample_backend::RouteResponse;

std::string Normal(std::string_view email) { return text::ToLower(text::Trim(email)); }

RouteRequest Post(std::string_view path, std::string body) {
  return RouteRequest{"POST", std::string(path), {}, {}, std::move(body), {}};
}

}  // namespace

TestAccountBackend::TestAccountBackend()
    : signer_(engine::crypto::RandomBytes(32)),
      service_(
          store_, hasher_, signer_,
          [] {
            sample_backend::AccountPolicy policy;
            policy.accessTokenSeconds = 3600;
            return policy;
          }(),
          [this] { return now_.load(); },
          [this](std::string_view line) {
            std::lock_guard lock(mutex_);
            log_.emplace_back(line);
          }) {}

std::optional<RouteResponse> TestAccountBackend::Route(const RouteRequest& request) {
  auto response = service_.Route(request);
  if (!response) return response;
  std::lock_guard lock(mutex_);
  const auto& path = request.path;
  if (path == routes::kRegistrationCodePath || path == routes::kResetCodePath) {
    if (auto body = engine::json::TryDeserialize<CodeRequestBody>(request.body)) codeRequests_.push_back({path, *body});
  } else if (path == routes::kDevicePath && response->status == 200) {
    if (auto body = engine::json::TryDeserialize<DeviceBody>(request.body)) {
      devices_.push_back({*body, request.BearerToken()});
    }
  } else if (path == routes::kRefreshPath && response->status == 200) {
    ++refreshCount_;
  }
  return response;
}

void TestAccountBackend::AddAccount(Seed seed) {
  const auto email = Normal(seed.email);
  sample_backend::Account account;
  account.email = email;
  account.passwordHash = hasher_.Hash(seed.password);
  account.name = seed.name;
  account.confirmed = true;
  account.createdAt = now_;
  if (!store_.CreateAccount(account)) throw std::logic_error("The account exists: " + email);
  std::lock_guard lock(mutex_);
  seededPasswords_[email] = seed.password;
}

std::optional<sample_backend::Account> TestAccountBackend::FindAccount(const std::string& email) {
  return store_.FindByEmail(Normal(email));
}

bool TestAccountBackend::HasPassword(const std::string& email, const std::string& password) {
  auto account = FindAccount(email);
  return account && hasher_.Verify(password, account->passwordHash);
}

void TestAccountBackend::MakeStaff(const std::string& email) {
  auto account = FindAccount(email);
  if (!account) throw std::logic_error("No account for " + email);
  store_.AddRole(account->id, routes::kStaffRole);
}

TestAccountBackend::TokenPair TestAccountBackend::IssueTokens(const std::string& email) {
  std::string password;
  {
    std::lock_guard lock(mutex_);
    auto found = seededPasswords_.find(Normal(email));
    if (found == seededPasswords_.end()) throw std::logic_error("Not a seeded account: " + email);
    password = found->second;
  }
  auto reply = service_.Route(Post(routes::kSignInPath, engine::json::Serialize(SignInBody{email, password, {}, {}, {}})));
  if (!reply || reply->status != 200) throw std::logic_error("The seeded account could not sign in: " + email);
  auto tokens = engine::json::Deserialize<TokenPairResponse>(reply->body).Tokens.value();
  return {tokens.AccessToken, tokens.RefreshToken};
}

std::optional<std::string> TestAccountBackend::AccountOfAccessToken(const std::string& accessToken) {
  RouteRequest request{"GET", std::string(routes::kProfilePath), {}, {}, {}, {}};
  request.headers.emplace(std::string(routes::kAuthorizationHeader), std::string(routes::kBearerPrefix) + accessToken);
  auto account = service_.Authenticate(request);
  if (!account) return std::nullopt;
  return account->email;
}

std::string TestAccountBackend::AuthorizeForm(const std::string& address, const std::string& email,
                                              const std::string& password) {
  auto question = address.find('?');
  auto form = question == std::string::npos ? std::vector<std::pair<std::string, std::string>>{}
                                            : engine::url::ParseQuery(address.substr(question + 1));
  form.emplace_back(routes::json::account::kEmail, email);
  form.emplace_back(routes::json::account::kPassword, password);
  return engine::url::BuildQuery(form);
}

std::string TestAccountBackend::BrowserCode(const std::string& redirectUri, const std::string& verifier,
                                           const std::string& email, const std::string& password) {
  namespace oauth = routes::oauth;
  auto address = std::string(routes::kAuthorizePath) + "?" +
                 engine::url::BuildQuery({{std::string(oauth::kRedirectUri), redirectUri},
                                          {std::string(oauth::kCodeChallenge),
                                           engine::crypto::Base64UrlEncode(engine::crypto::Sha256(verifier))},
                                          {std::string(oauth::kCodeChallengeMethod), "S256"}});
  auto page = service_.Route(Post(routes::kAuthorizePath, AuthorizeForm(address, email, password)));
  if (!page || page->status != 302) return {};
  std::string location;
  for (const auto& [name, value] : page->headers) {
    if (name == "Location") location = value;
  }
  auto question = location.find('?');
  if (question == std::string::npos) return {};
  for (const auto& [name, value] : engine::url::ParseQuery(location.substr(question + 1))) {
    if (name == routes::oauth::kCode) return value;
  }
  return {};
}

std::string TestAccountBackend::LastCode(const std::string& email) const {
  // The code closes the line: "... code for <e-mail>: 1234".
  const auto marker = Normal(email) + ": ";
  std::lock_guard lock(mutex_);
  for (auto line = log_.rbegin(); line != log_.rend(); ++line) {
    if (line->size() > marker.size() && text::EndsWith(line->substr(0, line->size() - 4), marker)) {
      return line->substr(line->size() - 4);
    }
  }
  return {};
}

std::vector<std::string> TestAccountBackend::LogLines() const {
  std::lock_guard lock(mutex_);
  return log_;
}

std::vector<TestAccountBackend::CodeRequest> TestAccountBackend::CodeRequests() const {
  std::lock_guard lock(mutex_);
  return codeRequests_;
}

std::vector<TestAccountBackend::DeviceRecord> TestAccountBackend::Devices() const {
  std::lock_guard lock(mutex_);
  return devices_;
}

int TestAccountBackend::RefreshCount() const {
  std::lock_guard lock(mutex_);
  return refreshCount_;
}

}  // namespace velmora::testing
