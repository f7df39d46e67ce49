#pragma once

#include <array>
#include <string>
#include <string_view>

namespace velmora {

// The absolute addresses the client talks to. Each is a preference whose
// default is the deployment's fixed address, so a user, a test or the sample
// backend can point the client elsewhere.
struct BackendAddresses {
  // The two regional backend servers, without a trailing slash.
  std::string PrimaryBaseUrl{kDefaultPrimaryBaseUrl};
  std::string SecondaryBaseUrl{kDefaultSecondaryBaseUrl};
  // The banner service.
  std::string BannerUrl{kDefaultBannerUrl};
  std::string BannerEventUrl{kDefaultBannerEventUrl};
  // The three IP-geolocation services, in the order they are asked.
  std::array<std::string, 3> CountryLookupUrls{std::string(kDefaultLookupUrls[0]), std::string(kDefaultLookupUrls[1]),
                                               std::string(kDefaultLookupUrls[2])};

  // The preferences' values; a missing or blank preference gives the default.
  static BackendAddresses FromPreferences();

  static constexpr std::string_view kDefaultPrimaryBaseUrl = "https://ru.api.velmora.app";
  static constexpr std::string_view kDefaultSecondaryBaseUrl = "https://api.velmora.app";
  static constexpr std::string_view kDefaultBannerUrl = "https://banners.velmora.app/api/banner";
  static constexpr std::string_view kDefaultBannerEventUrl = "https://banners.velmora.app/api/banner/event";
  static constexpr std::string_view kDefaultLookupUrls[3] = {"https://ipapi.co/json/", "https://ipwho.is/",
                                                             "https://ipinfo.io/json"};

  // Preference keys.
  static constexpr std::string_view kPrimaryBaseUrlKey = "backend.primary_base_url";
  static constexpr std::string_view kSecondaryBaseUrlKey = "backend.secondary_base_url";
  static constexpr std::string_view kBannerUrlKey = "backend.banner_url";
  static constexpr std::string_view kBannerEventUrlKey = "backend.banner_event_url";
  static constexpr std::string_view kLookupUrlKeys[3] = {"backend.country_lookup_1", "backend.country_lookup_2",
                                                         "backend.country_lookup_3"};
};

}  // namespace velmora
