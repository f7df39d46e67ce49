#include "backend/CountryLookup.h"

#include "app/logging/ILogService.h"
#include "backend/CountryCodes.h"
#include "engine/core/Application.h"
#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "engine/web/WebRequest.h"

namespace velmora {
namespace {

// The replies of the three services; only these fields are read.
struct FirstServiceReply {
  std::string country_code;
};
VELMORA_JSON_RECORD(FirstServiceReply, country_code)

struct SecondServiceReply {
  std::string success;
  std::string country_code;
};
VELMORA_JSON_RECORD(SecondServiceReply, success, country_code)

struct ThirdServiceReply {
  std::string country;
};
VELMORA_JSON_RECORD(ThirdServiceReply, country)

// The country code of a reply; none when the reply is not the service's JSON
// or names no country.
std::optional<std::string> ReadReply(std::size_t service, const std::string& body) {
  namespace json = engine::json;
  switch (service) {
    case 0:
      if (auto reply = json::TryDeserialize<FirstServiceReply>(body)) return reply->country_code;
      break;
    case 1:
      if (auto reply = json::TryDeserialize<SecondServiceReply>(body)) {
        if (reply->success != CountryLookup::kSecondServiceSuccess) return std::nullopt;
        return reply->country_code;
      }
      break;
    default:
      if (auto reply = json::TryDeserialize<ThirdServiceReply>(body)) return reply->country;
      break;
  }
  return std::nullopt;
}

}  // namespace

CountryLookup::CountryLookup(std::shared_ptr<ILogService> log, std::shared_ptr<BackendAddresses> addresses)
    : log_(std::move(log)), addresses_(std::move(addresses)) {}

engine::Task<std::optional<std::string>> CountryLookup::GetCountryCodeAsync() {
  auto self = engine::KeepAlive(this);
  if (lookedUp_ && !lookedUp_->empty()) co_return lookedUp_;
  if (!IsConfigured()) {
    log_->Info("No country lookup service is configured: the country is not looked up");
    co_return std::nullopt;
  }
  if (engine::Application::InternetReachability() == engine::NetworkReachability::NotReachable) {
    log_->Info("No internet connection: the country is not looked up");
    co_return std::nullopt;
  }
  for (std::size_t service = 0; service < addresses_->CountryLookupUrls.size(); ++service) {
    if (addresses_->CountryLookupUrls[service].empty()) continue;
    auto code = co_await LookupAsync(service);
    if (code && !code->empty()) {
      lookedUp_ = code;
      co_return code;
    }
  }
  log_->Warning("No country lookup service named a country");
  co_return std::nullopt;
}

bool CountryLookup::IsConfigured() const {
  for (const auto& url : addresses_->CountryLookupUrls) {
    if (!url.empty()) return true;
  }
  return false;
}

bool CountryLookup::IsLookedUpCountryPrimary() const {
  return lookedUp_ && engine::text::EqualsIgnoreCase(*lookedUp_, CountryCodes::kPrimaryCountryCode);
}

engine::Task<std::optional<std::string>> CountryLookup::LookupAsync(std::size_t service) {
  const auto& url = addresses_->CountryLookupUrls[service];
  auto request = engine::WebRequest::Get(url);
  request.SetTimeoutSeconds(timeoutSeconds_);
  co_await request.SendAsync();
  const auto name = "Country lookup " + std::to_string(service + 1);
  if (request.Result() != engine::WebRequestResult::Success) {
    log_->Warning(name + " failed: " + request.Error());
    co_return std::nullopt;
  }
  auto code = ReadReply(service, request.Text());
  if (!code || code->empty()) {
    log_->Warning(name + " gave no country");
    co_return std::nullopt;
  }
  log_->Info(name + " found the country " + *code);
  co_return code;
}

}  // namespace velmora
