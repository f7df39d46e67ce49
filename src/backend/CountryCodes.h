#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// Two-letter country codes (ISO 3166-1 alpha-2) as the client stores and
// compares them, and where the settled code is kept.
struct CountryCodes {
  // The country the primary backend server serves.
  static constexpr std::string_view kPrimaryCountryCode = "RU";

  // Preference keys of the settled code and of how it was found.
  static constexpr std::string_view kCountryCodeKey = "backend.country_code";
  static constexpr std::string_view kCountrySourceKey = "backend.country_source";

  // None for a blank text; otherwise the trimmed, upper-cased text when it is
  // exactly two letters A to Z, else none.
  static std::optional<std::string> Normalize(std::string_view code);
  // The stored code, normalised; none when nothing valid is stored.
  static std::optional<std::string> GetStoredCountryCode();
  // Deletes both keys and saves the preferences.
  static void ClearCountryCode();
  // The current culture's region code, normalised; none for a culture
  // without a region.
  static std::optional<std::string> CultureRegionCode();
};

}  // namespace velmora
