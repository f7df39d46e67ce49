#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// What the pending e-mail code is for; stored as the member's name.
enum class CodePurpose : std::int32_t { Registration = 0, PasswordReset = 1 };

inline std::string_view CodePurposeName(CodePurpose purpose) {
  return purpose == CodePurpose::Registration ? "Registration" : "PasswordReset";
}

// The member name or number (case-sensitive); PasswordReset for anything else.
inline CodePurpose ParseCodePurpose(std::string_view text) {
  if (text == "Registration" || text == "0") return CodePurpose::Registration;
  return CodePurpose::PasswordReset;
}

}  // namespace velmora
