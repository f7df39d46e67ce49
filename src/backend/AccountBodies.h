/*
 * Pairs plain value structs with a record macro that binds their members to property names from
 * routes::json::account. The client fills one of these from the matching struct of
 * AccountRequests.h and turns it into JSON, so the structs hold data and no checks of their own.
 * The macro sees only the members named in its list: a member added to a struct has to be added
 * there too, at the same position, to be sent.
 */
#pragma once

#include <optional>
#include <string>

#include "backend/BackendRoutes.h"
#include "engine/core/JsonRecord.h"

// The JSON bodies of the account operations, one record per request shape,
// written with the shared names in member order. An empty optional is
// written as JSON null.
namespace velmora {

namespace account_json = routes::json::account;

// Two fields of ProviderSignInRequest, Region and Kind, have no member here, because they are not
// sent.
struct RegistrationWithCodeBody {
  std::string Email;
  std::string Password;
  std::string Name;
  // Digits only: a code typed as "123 456" is to arrive here as "123456".
  std::string Code;
  std::string DeviceId;
  std::string StoreName;
  std::string Version;
  // Compares member by member, so two bodies are equal only when every text matches exactly,
  // letter case included.
  bool operator==(const RegistrationWithCodeBody&) const = default;
};
VELMORA_JSON_RECORD(RegistrationWithCodeBody, (Email, account_json::kEmail), (Password, account_json::kPassword),
                    (Name, account_json::kName), (Code, account_json::kCode), (DeviceId, account_json::kDeviceId),
                    (StoreName, account_json::kStoreName), (Version, account_json::kVersion))

struct RegistrationBody {
  std::string Email;
  std::string Password;
  std::string Name;
  std::string DeviceId;
  std::string StoreName;
  std::string Version;
  bool operator==(const RegistrationBody&) const = default;
};
// A registration without a code has no code property at all, which differs from an empty optional:
// that one would still appear, with the value null.
VELMORA_JSON_RECORD(RegistrationBody, (Email, account_json::kEmail), (Password, account_json::kPassword),
                    (Name, account_json::kName), (DeviceId, account_json::kDeviceId),
                    (StoreName, account_json::kStoreName), (Version, account_json::kVersion))

// Both code exchanges. The verifier is the PKCE secret whose challenge the
// authorize address carried.
struct CodeExchangeBody {
  std::string Code;
  // An exchange without a redirect address still sends the property, as null; an empty string
  // would be sent as "" instead.
  std::optional<std::string> RedirectUri;
  std::string DeviceId;
  std::string StoreName;
  std::string Version;
  // Has to come from the same sign-in attempt as Code: under PKCE the server checks it against the
  // challenge it was given earlier, and a verifier of another attempt does not match.
  std::optional<std::string> CodeVerifier;
  bool operator==(const CodeExchangeBody&) const = default;
};
VELMORA_JSON_RECORD(CodeExchangeBody, (Code, account_json::kCode), (RedirectUri, account_json::kRedirectUri),
                    (DeviceId, account_json::kDeviceId), (StoreName, account_json::kStoreName),
                    (Version, account_json::kVersion), (CodeVerifier, account_json::kCodeVerifier))

struct BrowserResultExchangeBody {
  std::string Credential;
  // The only part of this body that may be missing; the other members are plain strings and are
  // written even when empty.
  std::optional<std::string> CredentialExtra;
  std::string DeviceId;
  std::string StoreName;
  std::string Version;
  bool operator==(const BrowserResultExchangeBody&) const = default;
};
VELMORA_JSON_RECORD(BrowserResultExchangeBody, (Credential, account_json::kCredential),
                    (CredentialExtra, account_json::kCredentialExtra), (DeviceId, account_json::kDeviceId),
                    (StoreName, account_json::kStoreName), (Version, account_json::kVersion))

struct CodeRequestBody {
  std::string Email;
  // "ru" or "en".
  std::string Language;
  bool operator==(const CodeRequestBody&) const = default;
};
VELMORA_JSON_RECORD(CodeRequestBody, (Email, account_json::kEmail), (Language, account_json::kLanguage))

struct CodeConfirmationBody {
  // The shape for checking a code alone, as when CodeConfirmationRequest has a blank NewPassword.
  // With a new password, NewPasswordBody has the place for it.
  std::string Email;
  std::string Code;
  bool operator==(const CodeConfirmationBody&) const = default;
};
VELMORA_JSON_RECORD(CodeConfirmationBody, (Email, account_json::kEmail), (Code, account_json::kCode))

struct NewPasswordBody {
  std::string Email;
  std::string Code;
  std::string NewPassword;
  bool operator==(const NewPasswordBody&) const = default;
};
VELMORA_JSON_RECORD(NewPasswordBody, (Email, account_json::kEmail), (Code, account_json::kCode),
                    (NewPassword, account_json::kNewPassword))

struct SignInBody {
  std::string Email;
  std::string Password;
  std::string DeviceId;
  // SignInRequest has no store name, so whoever fills this body has to take it from elsewhere.
  std::string StoreName;
  std::string Version;
  bool operator==(const SignInBody&) const = default;
};
VELMORA_JSON_RECORD(SignInBody, (Email, account_json::kEmail), (Password, account_json::kPassword),
                    (DeviceId, account_json::kDeviceId), (StoreName, account_json::kStoreName),
                    (Version, account_json::kVersion))

struct RefreshBody {
  std::string RefreshToken;
  // Optional here, though plain strings in the sign-in body: a refresh can leave out the device
  // and the store, and both are then written as null.
  std::optional<std::string> DeviceId;
  std::optional<std::string> StoreName;
  bool operator==(const RefreshBody&) const = default;
};
VELMORA_JSON_RECORD(RefreshBody, (RefreshToken, account_json::kRefreshToken), (DeviceId, account_json::kDeviceId),
                    (StoreName, account_json::kStoreName))

struct SignOutBody {
  // A credential, the same kind of token that RefreshBody trades for new ones, so it does not
  // belong in a log line.
  std::string RefreshToken;
  bool operator==(const SignOutBody&) const = default;
};
VELMORA_JSON_RECORD(SignOutBody, (RefreshToken, account_json::kRefreshToken))

struct DeviceBody {
  std::string DeviceId;
  std::string StoreName;
  std::string StoreFamily;
  std::string Version;
  bool operator==(const DeviceBody&) const = default;
};
// The reply, DeviceRegistrationResponse, reads store and family through constants of its own
// (kRegisteredStore, kRegisteredFamily); changing a name here does not change it there.
VELMORA_JSON_RECORD(DeviceBody, (DeviceId, account_json::kDeviceId), (StoreName, account_json::kStoreName),
                    (StoreFamily, account_json::kStoreFamily), (Version, account_json::kVersion))

struct CountryBody {
  std::string CountryCode;
  bool operator==(const CountryBody&) const = default;
};
VELMORA_JSON_RECORD(CountryBody, (CountryCode, account_json::kCountryCode))

struct AnalyticsIdBody {
  std::string AnalyticsId;
  bool operator==(const AnalyticsIdBody&) const = default;
};
VELMORA_JSON_RECORD(AnalyticsIdBody, (AnalyticsId, account_json::kAnalyticsId))

struct TextPairBody {
  std::string First;
  // Empty when absent.
  std::string Second;
  bool operator==(const TextPairBody&) const = default;
};
// The neutral member names get their meaning here: First goes out as the first name and Second as
// the last name, so swapping the two entries would swap the user's names. Second is no optional,
// so an absent one is sent as "" and not as null.
VELMORA_JSON_RECORD(TextPairBody, (First, account_json::kFirstName), (Second, account_json::kLastName))

struct NumericValueBody {
  // Starts at 0, so a body built without a value sends 0 and not an indeterminate number.
  double Value = 0;
  bool operator==(const NumericValueBody&) const = default;
};
VELMORA_JSON_RECORD(NumericValueBody, (Value, account_json::kValue))

}  // namespace velmora
