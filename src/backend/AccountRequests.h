#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// What the account screens and services hand to IBackendApi. Only the fields
// listed are read; nothing here is sent as it stands (the client builds the
// request bodies of AccountBodies.h from them).
namespace velmora {

// Which code request a registration or reset starts: 0 asks for a
// registration code, every other value for a reset code.
enum class SignInProvider : std::int32_t {
  Email = 0,
  PasswordReset = 1,
};

// Which flow asks the e-mail check. The backend never tells which addresses
// have accounts: it answers whether that flow goes on (see routes::kLookupPath).
enum class EmailCheckPurpose : std::int32_t {
  // "Is the address free?": always yes; a taken address learns it with its code.
  Registration = 0,
  // "May a reset code be asked for?": always yes; only an account's owner receives one.
  PasswordReset = 1,
};

struct ProviderSignInRequest {
  // The kind every registration request carries.
  static constexpr std::string_view kEmailKind = "email";

  std::string Email;
  std::string Password;
  std::string Name;
  // The stored country code, else the current culture's region (not sent).
  std::string Region;
  // Not sent.
  std::string Kind = std::string(kEmailKind);
  std::string DeviceId;
  std::string StoreName;
  std::string Version;
  // As typed: the client keeps its digits only.
  std::string Code;
};

struct SignInRequest {
  std::string Email;
  std::string Password;
  std::string DeviceId;
  std::string Version;
};

struct CodeConfirmationRequest {
  std::string Email;
  // As typed: the client keeps its digits only.
  std::string Code;
  // Blank when only the code is checked.
  std::string NewPassword;
};

// A profile change of two texts (first and last name).
struct TextPairRequest {
  std::string First;
  std::string Second;
};

}  // namespace velmora
