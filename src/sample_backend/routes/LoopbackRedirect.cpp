/*
 * Checks two texts of a browser sign-in by their form alone: the redirect address and the code
 * challenge. IsLoopbackRedirect runs its own length, character, user and port tests first and
 * leaves the host to engine::url::IsLoopbackAddress at the end. Nothing is stored.
 */
#include "sample_backend/routes/LoopbackRedirect.h"

#include "engine/web/Url.h"

namespace velmora::sample_backend {
namespace {

constexpr std::size_t kMaxRedirectLength = 2048;

bool IsUrlSafeBase64(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool IsPort(std::string_view digits) {
  // Five digits at most keep the value at 99999 or below, so it cannot overflow; a colon with
  // nothing after it leaves no digits and is refused.
  if (digits.empty() || digits.size() > 5) return false;
  unsigned value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value >= 1 && value <= 65535;
}

}  // namespace

bool IsLoopbackRedirect(std::string_view uri) {
  constexpr std::string_view kScheme = "http://";
  if (uri.size() > kMaxRedirectLength || !uri.starts_with(kScheme)) return false;
  for (unsigned char c : uri) {
    if (c <= 0x20 || c >= 0x7f || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\' || c == '`' || c == '#') {
      return false;
    }
  }
  auto rest = uri.substr(kScheme.size());
  auto authority = rest.substr(0, rest.find_first_of("/?"));
  // User information ("name:password@") would make the host the part after it.
  if (authority.find('@') != std::string_view::npos) return false;
  // A port, when named, is a real one (1 to 65535).
  auto bracket = authority.find(']');
  // The search starts at the bracket since an IPv6 host has colons of its own: in "[::1]:5000" the
  // bracket is at 4, the colon found at 5, the port "5000".
  auto colon = authority.find(':', bracket == std::string_view::npos ? 0 : bracket);
  if (colon != std::string_view::npos && !IsPort(authority.substr(colon + 1))) return false;
  return engine::url::IsLoopbackAddress(uri);
}

bool IsS256Challenge(std::string_view challenge) {
  // A hash of 256 bits at 6 bits a character takes 43 characters, as 42 hold only 252.
  if (challenge.size() != 43) return false;
  for (char c : challenge) {
    if (!IsUrlSafeBase64(c)) return false;
  }
  return true;
}

}  // namespace velmora::sample_backend
