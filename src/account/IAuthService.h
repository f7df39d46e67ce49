#pragma once

#include <memory>
#include <optional>
#include <string>

#include "account/EmailSignInRequest.h"
#include "account/NewPasswordRequest.h"
#include "backend/AccountReplies.h"
#include "backend/AccountRequests.h"
#include "backend/DeviceInfo.h"
#include "engine/core/Json.h"
#include "engine/core/Task.h"

namespace velmora {

// The signed-in user's account record (the backend client defines it).
struct UserRecord;

// A change of the user's name: the first text is required, the second may be
// empty.
using ProfileUpdateRequest = TextPairRequest;

// Signing in and out and the account operations of the backend. A refused
// sign-in returns false and leaves a normalised error code behind.
class IAuthService {
 public:
  virtual ~IAuthService() = default;

  // Sign-in in the system browser with the loopback redirect; on success the
  // session is stored and the profile fetched.
  virtual engine::Task<bool> SignInWithBrowserAsync() = 0;
  // The same with the state-checked authorization-code flow.
  virtual engine::Task<bool> SignInWithPkceAsync() = 0;
  // E-mail and password sign-in.
  virtual engine::Task<bool> SignInWithEmailAsync(EmailSignInRequest request) = 0;
  // One of AuthErrorCodes, or none; cleared when a sign-in starts.
  virtual std::optional<std::string> LastFailureKeyword() const = 0;
  // The flag of the last completed browser sign-in's token answer.
  virtual bool IsNewAccount() const = 0;
  // The signed-in user's record as last read from the backend; null when
  // signed out or when the last read failed.
  virtual std::shared_ptr<const UserRecord> CurrentUser() const = 0;
  // Reads the record again (and registers the analytics identifier of the
  // session when it is not yet); null without a session or on a failure.
  virtual engine::Task<std::shared_ptr<const UserRecord>> RefreshUserAsync() = 0;
  // Changes the user's name and reads the record again.
  virtual engine::Task<bool> UpdateProfileAsync(ProfileUpdateRequest request) = 0;
  // The e-mail check of the registration or the password reset: the backend
  // answers whether that flow goes on, never which addresses have accounts.
  virtual engine::Task<bool> CheckEmailAsync(std::string email,
                                             EmailCheckPurpose purpose = EmailCheckPurpose::Registration) = 0;
  // Asks the backend to mail a password-reset code to the request's e-mail.
  virtual engine::Task<bool> RequestResetCodeAsync(CodeConfirmationRequest request) = 0;
  // Checks the e-mail code (no new password) or sets the new password.
  virtual engine::Task<bool> ResetPasswordAsync(NewPasswordRequest request) = 0;
  // Why the backend refused the last e-mail code (a reset code checked, a
  // registration confirmed): one of its code keywords, or none.
  virtual std::optional<std::string> LastCodeFailure() const { return std::nullopt; }
  // True when the backend confirmed; the session is cleared then.
  virtual engine::Task<bool> SignOutAsync() = 0;
  virtual engine::Task<bool> DeleteAccountAsync() = 0;
  // Stores the application version at which the user saw the stories.
  virtual engine::Task<bool> ReportSeenVersionAsync(double version) = 0;
  // Sends the record as the signed-in user's data; whether the backend took it.
  virtual engine::Task<bool> SaveUserDataAsync(engine::json::OrderedJson record) = 0;

  // This device's registration in the current session: the held one when it
  // has an identifier, else registered now with `info` (this device's own
  // record when none). None when the backend refused it (logged).
  virtual engine::Task<std::optional<velmora::DeviceRegistration>> EnsureDeviceRegisteredAsync(
      std::optional<DeviceInfo> info) = 0;
  // EnsureDeviceRegisteredAsync, with a warning when no registration came of it.
  virtual engine::Task<std::optional<velmora::DeviceRegistration>> RegisterDeviceWithInfoAsync(
      std::optional<DeviceInfo> info) = 0;
  // The registration of this device in the current session; none before one
  // succeeded and after a sign-out.
  virtual std::optional<velmora::DeviceRegistration> DeviceRegistration() const = 0;
  // Whether the backend holds this device (the engine's identifier) for the
  // signed-in user; false when signed out or on a failure.
  virtual engine::Task<bool> CheckDeviceAsync() = 0;
};

}  // namespace velmora
