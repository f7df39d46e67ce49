#include "backend/ServerChoice.h"

#include "backend/CountryCodes.h"
#include "backend/CountryLookup.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/Text.h"
#include "engine/web/WebRequest.h"

namespace velmora {

ServerChoice::ServerChoice(std::shared_ptr<BackendAddresses> addresses, std::shared_ptr<CountryLookup> lookup)
    : addresses_(std::move(addresses)), lookup_(std::move(lookup)) {}

std::string ServerChoice::BuildUrl(std::string_view path) { return BaseUrl() + std::string(path); }

std::string ServerChoice::GetApiBaseUrl() {
  return IsInPrimaryRegion() ? addresses_->PrimaryBaseUrl : addresses_->SecondaryBaseUrl;
}

std::string ServerChoice::BaseUrl() { return pinned_ ? *pinned_ : GetApiBaseUrl(); }

bool ServerChoice::IsInPrimaryRegion() {
  // The stored text decides as it stands, even a text of spaces.
  const auto stored = engine::PlayerPrefs::GetString(CountryCodes::kCountryCodeKey);
  if (!stored.empty()) return engine::text::EqualsIgnoreCase(stored, CountryCodes::kPrimaryCountryCode);
  if (lookup_->IsLookedUpCountryPrimary()) return true;
  auto culture = CountryCodes::CultureRegionCode();
  return culture && *culture == CountryCodes::kPrimaryCountryCode;
}

engine::Task<void> ServerChoice::SelectBaseUrlAsync() {
  auto self = engine::KeepAlive(this);
  // Without a backend there is nothing to probe (and nothing to pin).
  if (pinned_ || !addresses_->HasBackend()) co_return;
  const auto preferred = GetApiBaseUrl();
  const auto other =
      preferred == addresses_->PrimaryBaseUrl ? addresses_->SecondaryBaseUrl : addresses_->PrimaryBaseUrl;
  std::string chosen = preferred;
  if (!co_await ProbeBaseUrlAsync(preferred) && co_await ProbeBaseUrlAsync(other)) chosen = other;
  // A second caller may have pinned while this one probed; the first pin holds.
  if (!pinned_) pinned_ = chosen;
}

engine::Task<bool> ServerChoice::ProbeBaseUrlAsync(std::string baseUrl) {
  auto self = engine::KeepAlive(this);
  std::optional<engine::WebRequest> request;
  try {
    request.emplace(engine::WebRequest::Head(baseUrl));
    request->SetTimeoutSeconds(probeTimeoutSeconds_);
  } catch (const std::exception&) {
    co_return false;
  }
  co_await request->SendAsync();
  co_return request->Result() != engine::WebRequestResult::ConnectionError;
}

}  // namespace velmora
