// The account forms' checks of a typed or pasted e-mail and password: any
// text is answered after reading each character at most once, the sign-up
// form's e-mail check is the stricter one, and an accepted password is within
// the length limits.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "account/SignInFormValidator.h"
#include "account/SignUpFormValidator.h"
#include "engine/core/ScanSteps.h"
#include "engine/core/Text.h"
#include "ui/widgets/FieldLimits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::ScanSteps::Take();
  const bool signIn = SignInFormValidator::IsValidEmail(text);
  const bool signUp = SignUpFormValidator::IsValidEmail(text);
  const auto password = SignUpFormValidator::ValidatePassword(text);
  if (engine::ScanSteps::Take() > 3 * size) __builtin_trap();
  if (signUp && !signIn) __builtin_trap();
  if (signIn && !FieldLimits::Fits(text, FieldLimits::kEmail)) __builtin_trap();
  if (password.ok && !FieldLimits::Fits(text, FieldLimits::kPassword)) __builtin_trap();
  if (password.ok != password.messageKeys.empty()) __builtin_trap();
  if (password.ok && engine::text::Utf16Length(text) < SignUpFormValidator::kMinimumPasswordLength) __builtin_trap();
  return 0;
}
