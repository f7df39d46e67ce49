#include "backend/BackendAddresses.h"

#include "engine/core/Debug.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/Text.h"

namespace velmora {
namespace {

// The preference's address; the default when it is blank or not an absolute
// http(s) address (which would make every request to it fail).
std::string Preference(std::string_view key, std::string_view fallback) {
  auto value = engine::text::Trim(engine::PlayerPrefs::GetString(key));
  if (value.empty()) return std::string(fallback);
  if (!value.starts_with("https://") && !value.starts_with("http://")) {
    engine::Debug::LogWarning("The address \"" + value + "\" of " + std::string(key) +
                              " is not an http(s) address; " + std::string(fallback) + " is used");
    return std::string(fallback);
  }
  return value;
}

}  // namespace

BackendAddresses BackendAddresses::FromPreferences() {
  BackendAddresses addresses;
  // Paths are appended to the base addresses, which therefore end without a slash.
  addresses.PrimaryBaseUrl = engine::text::TrimEnd(Preference(kPrimaryBaseUrlKey, kDefaultPrimaryBaseUrl), "/");
  addresses.SecondaryBaseUrl = engine::text::TrimEnd(Preference(kSecondaryBaseUrlKey, kDefaultSecondaryBaseUrl), "/");
  addresses.BannerUrl = Preference(kBannerUrlKey, kDefaultBannerUrl);
  addresses.BannerEventUrl = Preference(kBannerEventUrlKey, kDefaultBannerEventUrl);
  for (std::size_t i = 0; i < addresses.CountryLookupUrls.size(); ++i) {
    addresses.CountryLookupUrls[i] = Preference(kLookupUrlKeys[i], kDefaultLookupUrls[i]);
  }
  return addresses;
}

}  // namespace velmora
