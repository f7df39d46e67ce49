#pragma once

#include <string_view>

// The JSON property names and browser sign-in words of the account routes
// that the shared routes header does not hold yet.
namespace velmora::sample_backend::words {

inline constexpr std::string_view kEmail = "email";
inline constexpr std::string_view kPassword = "password";
inline constexpr std::string_view kName = "name";
inline constexpr std::string_view kCode = "code";
inline constexpr std::string_view kDeviceId = "device_id";
inline constexpr std::string_view kStore = "store";
inline constexpr std::string_view kStoreFamily = "store_family";
inline constexpr std::string_view kVersion = "version";
inline constexpr std::string_view kAddress = "address";
inline constexpr std::string_view kLanguage = "language";
inline constexpr std::string_view kNewPassword = "new_password";
inline constexpr std::string_view kCountry = "country";
inline constexpr std::string_view kAnalyticsId = "analytics_id";
inline constexpr std::string_view kFirst = "first";
inline constexpr std::string_view kSecond = "second";
inline constexpr std::string_view kValue = "value";
inline constexpr std::string_view kExists = "exists";
inline constexpr std::string_view kId = "id";
inline constexpr std::string_view kConfirmed = "confirmed";
// The browser exchanges: the redirect address the code was issued for, the
// PKCE verifier, and the browser result's two values.
inline constexpr std::string_view kRedirectUri = "redirect_uri";
inline constexpr std::string_view kCodeVerifier = "code_verifier";
inline constexpr std::string_view kPrimary = "primary";
inline constexpr std::string_view kSecondary = "secondary";

// The authorize page the user's browser opens, and its query and form names.
inline constexpr std::string_view kAuthorizePath = "/oauth/authorize";
inline constexpr std::string_view kState = "state";
inline constexpr std::string_view kCodeChallenge = "code_challenge";
inline constexpr std::string_view kCodeChallengeMethod = "code_challenge_method";
inline constexpr std::string_view kChallengeMethodS256 = "S256";
inline constexpr std::string_view kError = "error";

}  // namespace velmora::sample_backend::words

// The routes of this server that the shared routes header does not name.
namespace velmora::sample_backend::words {

// Lesson and media files of the built-in content, by their relative path.
inline constexpr std::string_view kContentFilesPath = "/api/content/files/";
// Analytics event lines (one JSON object a line).
inline constexpr std::string_view kAnalyticsEventsPath = "/api/analytics/events";
// One answer in the forms the three country lookup services give.
inline constexpr std::string_view kCountryLookupPath = "/geo";

}  // namespace velmora::sample_backend::words
