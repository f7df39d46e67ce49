#include "backend/BackendAddresses.h"

#include "engine/core/Debug.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/Text.h"

namespace velmora {
namespace {

// The preference's address; unset when it is blank or not an absolute
// http(s) address (which would make every request to it fail).
std::string Preference(std::string_view key) {
  auto value = engine::text::Trim(engine::PlayerPrefs::GetString(key));
  if (value.empty()) return {};
  if (!BackendAddresses::IsAbsoluteHttpUrl(value)) {
    engine::Debug::LogWarning("The address \"" + value + "\" of " + std::string(key) +
                              " is not an http(s) address and is not used");
    return {};
  }
  return value;
}

}  // namespace

bool BackendAddresses::IsAbsoluteHttpUrl(std::string_view url) {
  for (std::string_view scheme : {"https://", "http://"}) {
    if (url.size() > scheme.size() && engine::text::StartsWith(url, scheme, engine::text::StringComparison::OrdinalIgnoreCase)) {
      return true;
    }
  }
  return false;
}

BackendAddresses BackendAddresses::FromPreferences() {
  BackendAddresses addresses;
  // Paths are appended to the base addresses, which therefore end without a slash.
  addresses.PrimaryBaseUrl = engine::text::TrimEnd(Preference(kPrimaryBaseUrlKey), "/");
  addresses.SecondaryBaseUrl = engine::text::TrimEnd(Preference(kSecondaryBaseUrlKey), "/");
  if (addresses.PrimaryBaseUrl.empty()) addresses.PrimaryBaseUrl = addresses.SecondaryBaseUrl;
  if (addresses.SecondaryBaseUrl.empty()) addresses.SecondaryBaseUrl = addresses.PrimaryBaseUrl;
  addresses.BannerUrl = Preference(kBannerUrlKey);
  addresses.BannerEventUrl = Preference(kBannerEventUrlKey);
  for (std::size_t i = 0; i < addresses.CountryLookupUrls.size(); ++i) {
    addresses.CountryLookupUrls[i] = Preference(kLookupUrlKeys[i]);
  }
  addresses.AuthorizeUrl = Preference(kAuthorizeUrlKey);
  return addresses;
}

}  // namespace velmora
