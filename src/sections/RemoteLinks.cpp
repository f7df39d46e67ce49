/*
 * Judges by its text alone whether an address is a web link; nothing is resolved or contacted.
 */
#include "sections/RemoteLinks.h"

#include "engine/core/Text.h"

namespace velmora::sections {

namespace text = engine::text;

bool RemoteLinks::IsWebAddress(std::string_view address) {
  const std::string_view trimmed = text::TrimView(address);
  for (std::string_view scheme : {std::string_view("https://"), std::string_view("http://")}) {
    if (!text::StartsWith(trimmed, scheme, text::StringComparison::OrdinalIgnoreCase)) continue;
    const std::string_view rest = trimmed.substr(scheme.size());
    // Catches a bare scheme and a scheme followed by a third slash, where no host follows.
    if (rest.empty() || rest.front() == '/') return false;
    for (char c : rest) {
      // Outer blanks are trimmed already, so a blank found here lies inside the address.
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') return false;
    }
    return true;
  }
  return false;
}

}  // namespace velmora::sections
