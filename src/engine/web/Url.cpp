/*
 * Escapes and unescapes URL text, builds and splits query strings, and checks addresses, working
 * on bytes without decoding UTF-8. Both escapers share one routine and differ only in how they
 * write a space. The address checks end the authority at the first '/', '?' or '#' after "://".
 */
#include "engine/web/Url.h"

#include <cctype>

namespace engine::url {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool IsUnreserved(unsigned char c) {
  return std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~';
}

std::string Escape(std::string_view text, bool spaceAsPlus) {
  std::string out;
  out.reserve(text.size() * 3 / 2);
  for (char ch : text) {
    // A negative char would index outside kHex, hence the unsigned byte. A multi-byte UTF-8
    // character gets one escape per byte: C3 A9 becomes %C3%A9.
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x80 && IsUnreserved(c)) {
      out.push_back(ch);
    } else if (c == ' ' && spaceAsPlus) {
      out.push_back('+');
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string EscapeUrl(std::string_view text) { return Escape(text, true); }

std::string EscapeDataString(std::string_view text) { return Escape(text, false); }

// A '%' without two hex digits after it is kept as it stands: "%41%4" gives "A%4". Decoded bytes
// are not looked at again, so "%2541" gives "%41".
std::string Unescape(std::string_view text, bool plusAsSpace) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '%' && i + 2 < text.size()) {
      int high = HexValue(text[i + 1]);
      int low = HexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    out.push_back(c == '+' && plusAsSpace ? ' ' : c);
  }
  return out;
}

std::string BuildQuery(const std::vector<std::pair<std::string, std::string>>& parameters) {
  std::string out;
  for (const auto& [name, value] : parameters) {
    // Each pair adds at least its '=', so an empty result means no pair came before, even when the
    // first name is empty.
    if (!out.empty()) out.push_back('&');
    out += EscapeUrl(name);
    out.push_back('=');
    out += EscapeUrl(value);
  }
  return out;
}

// Splits before unescaping, so an escaped '&' or '=' stays inside its name or value. Only the
// first '=' of a piece divides it: "?a=1=2&&b" gives a with "1=2" and b with an empty value.
std::vector<std::pair<std::string, std::string>> ParseQuery(std::string_view query) {
  std::vector<std::pair<std::string, std::string>> out;
  if (!query.empty() && query.front() == '?') query.remove_prefix(1);
  while (!query.empty()) {
    auto amp = query.find('&');
    auto piece = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
    if (piece.empty()) continue;
    auto eq = piece.find('=');
    if (eq == std::string_view::npos) {
      out.emplace_back(Unescape(piece), std::string());
    } else {
      out.emplace_back(Unescape(piece.substr(0, eq)), Unescape(piece.substr(eq + 1)));
    }
  }
  return out;
}

bool IsHttpUrl(std::string_view text) {
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c == 0x7F) return false;
  }
  auto schemeEnd = text.find("://");
  if (schemeEnd == std::string_view::npos) return false;
  std::string scheme;
  for (char c : text.substr(0, schemeEnd)) scheme.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  if (scheme != "http" && scheme != "https") return false;
  auto rest = text.substr(schemeEnd + 3);
  auto hostEnd = rest.find_first_of("/?#");
  auto authority = rest.substr(0, hostEnd);
  auto at = authority.rfind('@');
  auto host = at == std::string_view::npos ? authority : authority.substr(at + 1);
  if (!host.empty() && host.front() == '[') return host.find(']') != std::string_view::npos && host.size() > 2;
  auto colon = host.find(':');
  return colon != 0 && !host.empty();
}

std::string HostOf(std::string_view address) {
  auto schemeEnd = address.find("://");
  if (schemeEnd == std::string_view::npos || schemeEnd == 0) return {};
  auto rest = address.substr(schemeEnd + 3);
  auto authority = rest.substr(0, rest.find_first_of("/?#"));
  for (char ch : authority) {
    auto c = static_cast<unsigned char>(ch);
    // Some URL parsers take a backslash for a slash and would end the host elsewhere, so an
    // authority holding one yields no host.
    if (c <= 0x20 || c == 0x7F || c == '\\') return {};
  }
  auto at = authority.find('@');
  if (at != std::string_view::npos) {
    if (authority.find('@', at + 1) != std::string_view::npos) return {};
    authority.remove_prefix(at + 1);
  }
  std::string_view host = authority;
  std::string_view port;
  if (authority.starts_with('[')) {
    auto close = authority.find(']');
    if (close == std::string_view::npos) return {};
    // The brackets stay part of the host, which is why IsLoopbackAddress compares with "[::1]".
    host = authority.substr(0, close + 1);
    auto after = authority.substr(close + 1);
    if (!after.empty() && after.front() != ':') return {};
    if (!after.empty()) port = after.substr(1);
  } else if (auto colon = authority.find(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  if (host.empty() || port.size() > 5) return {};
  for (char c : port) {
    if (c < '0' || c > '9') return {};
  }
  std::string lower(host);
  for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool IsLoopbackAddress(std::string_view address) {
  const std::string host = HostOf(address);
  return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

}  // namespace engine::url
