#include "sample_backend/routes/LoopbackRedirect.h"

namespace velmora::sample_backend {
namespace {

constexpr std::size_t kMaxRedirectLength = 2048;

bool IsUrlSafeBase64(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool IsPort(std::string_view digits) {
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
  std::string_view host = authority;
  std::string_view port;
  bool hasPort = false;
  if (authority.starts_with('[')) {
    auto close = authority.find(']');
    if (close == std::string_view::npos) return false;
    host = authority.substr(0, close + 1);
    auto after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return false;
      hasPort = true;
      port = after.substr(1);
    }
  } else if (auto colon = authority.find(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    hasPort = true;
    port = authority.substr(colon + 1);
  }
  if (hasPort && !IsPort(port)) return false;
  return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

bool IsS256Challenge(std::string_view challenge) {
  if (challenge.size() != 43) return false;
  for (char c : challenge) {
    if (!IsUrlSafeBase64(c)) return false;
  }
  return true;
}

}  // namespace velmora::sample_backend
