#pragma once

#include <array>
#include <string>
#include <string_view>

namespace velmora {

// The absolute addresses outside this machine that the client talks to.
// Each is a preference and none has a default: an installation reaches only
// the hosts its preferences name (the sample backend's --point-client sets
// them all). Without a base address the application works offline on the
// built-in content and sends no request at all; each other feature whose
// address is unset says that it is not configured.
struct BackendAddresses {
  // The two regional backend servers, without a trailing slash. One set
  // address serves both regions.
  std::string PrimaryBaseUrl;
  std::string SecondaryBaseUrl;
  // The banner service.
  std::string BannerUrl;
  std::string BannerEventUrl;
  // The three IP-geolocation services, in the order they are asked; unset
  // ones are skipped.
  std::array<std::string, 3> CountryLookupUrls;
  // The identity provider's authorize page of the browser sign-ins.
  std::string AuthorizeUrl;

  // The preferences' values; a blank preference, or one that is not an
  // absolute http(s) address, leaves the address unset.
  static BackendAddresses FromPreferences();

  // Whether a backend server is configured.
  bool HasBackend() const { return !PrimaryBaseUrl.empty() || !SecondaryBaseUrl.empty(); }
  // Whether an address is absolute http(s), as every configured one is.
  static bool IsAbsoluteHttpUrl(std::string_view url);

  // Preference keys.
  static constexpr std::string_view kPrimaryBaseUrlKey = "backend.primary_base_url";
  static constexpr std::string_view kSecondaryBaseUrlKey = "backend.secondary_base_url";
  static constexpr std::string_view kBannerUrlKey = "backend.banner_url";
  static constexpr std::string_view kBannerEventUrlKey = "backend.banner_event_url";
  static constexpr std::string_view kLookupUrlKeys[3] = {"backend.country_lookup_1", "backend.country_lookup_2",
                                                         "backend.country_lookup_3"};
  static constexpr std::string_view kAuthorizeUrlKey = "backend.authorize_url";
};

}  // namespace velmora
