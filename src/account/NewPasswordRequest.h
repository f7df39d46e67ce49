#pragma once

#include <optional>
#include <string>

namespace velmora {

// A password reset step: the e-mail code alone is checked; with a new
// password it is set.
struct NewPasswordRequest {
  std::string Email;
  std::string Code;
  std::optional<std::string> NewPassword;
};

}  // namespace velmora
