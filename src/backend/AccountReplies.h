#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/BackendRoutes.h"
#include "engine/core/JsonRecord.h"

// The backend's replies to the account operations, and the device record the
// client hands back. Properties a reply does not declare are ignored.
namespace velmora {

// The refresh path's whole reply, and the token part of the sign-in replies.
struct RefreshTokenResponse {
  std::string AccessToken;
  std::string RefreshToken;
  bool operator==(const RefreshTokenResponse&) const = default;
};
VELMORA_JSON_RECORD(RefreshTokenResponse, (AccessToken, routes::json::kAccessToken),
                    (RefreshToken, routes::json::kRefreshToken))

// The sign-in and code-exchange reply: the tokens and whether the sign-in
// created the account.
struct TokenPairResponse {
  std::optional<RefreshTokenResponse> Tokens;
  bool IsNewUser = false;
  bool operator==(const TokenPairResponse&) const = default;
};
VELMORA_JSON_RECORD(TokenPairResponse, (Tokens, routes::json::kTokens), (IsNewUser, routes::json::kIsNewUser))

struct DeviceRegistrationResponse {
  std::int64_t Id = 0;
  std::string DeviceId;
  std::string Store;
  std::string StoreFamily;
  std::string RegisteredAt;
  // 16 bytes, as a GUID text.
  std::string InstallationId;
  bool operator==(const DeviceRegistrationResponse&) const = default;
};
VELMORA_JSON_RECORD(DeviceRegistrationResponse, (Id, routes::json::account::kId),
                    (DeviceId, routes::json::account::kDeviceId), (Store, routes::json::account::kRegisteredStore),
                    (StoreFamily, routes::json::account::kRegisteredFamily),
                    (RegisteredAt, routes::json::account::kRegisteredAt),
                    (InstallationId, routes::json::account::kInstallationId))

// The e-mail check's reply: "an account exists" as the checking flow needs
// it (the backend answers every address alike, see routes::kLookupPath);
// empty when the reply does not say.
struct LookupResponse {
  std::optional<bool> Exists;
  bool operator==(const LookupResponse&) const = default;
};
VELMORA_JSON_RECORD(LookupResponse, (Exists, routes::json::account::kExists))

// The device check's reply: whether the signed-in account registered the
// device asked about.
struct DeviceCheckResponse {
  bool Registered = false;
  bool operator==(const DeviceCheckResponse&) const = default;
};
VELMORA_JSON_RECORD(DeviceCheckResponse, (Registered, routes::json::account::kRegistered))

// The settings the backend keeps for the user.
struct UserSettingsResponse {
  // Empty until the client stored one.
  std::string CountryCode;
  bool operator==(const UserSettingsResponse&) const = default;
};
VELMORA_JSON_RECORD(UserSettingsResponse, (CountryCode, routes::json::profile::kCountryCode))

// The signed-in user's profile, as the profile read answers it.
struct UserProfileResponse {
  // The account's id as decimal text.
  std::string UserId;
  std::string Email;
  std::string DisplayName;
  // A picture reference for the avatar; empty when the account has none.
  std::string AvatarUrl;
  // Role names; kStaffRole opens the production tools.
  std::vector<std::string> Roles;
  UserSettingsResponse Settings;
  // The stories version the user has seen (what ReportSeenVersion stored).
  double SeenVersion = 0;
  bool operator==(const UserProfileResponse&) const = default;
};
VELMORA_JSON_RECORD(UserProfileResponse, (UserId, routes::json::profile::kUserId),
                    (Email, routes::json::profile::kEmail), (DisplayName, routes::json::profile::kDisplayName),
                    (AvatarUrl, routes::json::profile::kAvatarUrl), (Roles, routes::json::profile::kRoles),
                    (Settings, routes::json::profile::kSettings), (SeenVersion, routes::json::profile::kSeenVersion))

// A registered device, as the account service keeps it. The id is the
// backend's 64-bit id as sent.
struct DeviceRegistration {
  std::int64_t Id = 0;
  // From the DeviceInfo sent, not from the reply.
  std::string LanguageCode;
  // Not filled by the registration.
  std::string PushToken;
  std::string DeviceId;
  std::string Store;
  std::string RegisteredAt;
  // Set by the account service while the registration waits to be sent.
  bool Pending = false;
  bool operator==(const DeviceRegistration&) const = default;
};

}  // namespace velmora
