/*
 * Cuts a readable name out of an address and tests package names and digests by their characters
 * alone.
 */
#include "engine/scene/content/ContentNames.h"

#include <algorithm>
#include <cctype>

#include "engine/web/Url.h"

namespace engine::content_names {

std::string StemOfUrl(std::string_view url) {
  auto end = url.find_first_of("?#");
  auto path = url.substr(0, end);
  auto scheme = path.find("://");
  if (scheme != std::string_view::npos) {
    auto slash = path.find('/', scheme + 3);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash);
  }
  // Unescaping comes after the cuts, so an escaped '?' or '/' inside the name isn't taken for a
  // separator.
  auto name = url::Unescape(path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1), false);
  auto dot = name.rfind('.');
  // A leading dot isn't an extension: ".png" stays whole, while "a.tar.gz" becomes "a.tar".
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

bool IsSafePackageName(std::string_view name) {
  if (name.empty() || name.size() > 128 || name.front() == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '_' || c == '-';
  });
}

bool IsSha256Hex(std::string_view text) {
  return text.size() == 64 &&
         std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace engine::content_names
