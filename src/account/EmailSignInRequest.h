#pragma once

#include <string>

namespace velmora {

// What an e-mail and password sign-in sends.
struct EmailSignInRequest {
  std::string Email;
  std::string Password;
  std::string DeviceId;
  std::string AppVersion;
};

}  // namespace velmora
