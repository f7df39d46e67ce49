#pragma once

#include <string>
#include <string_view>

#include "engine/core/Text.h"

namespace velmora::learning {

// Language codes of the catalogue, its cache file and the content service.
struct CatalogLanguage {
  static constexpr std::string_view kDefault = "ru";
  // The second language, whose catalogue text must hold no Cyrillic letter.
  static constexpr std::string_view kSecond = "en";

  // Blank gives the default language; otherwise trimmed and lower-cased.
  static std::string Normalize(std::string_view code) {
    if (engine::text::IsBlank(code)) return std::string(kDefault);
    return engine::text::ToLower(engine::text::TrimView(code));
  }
};

}  // namespace velmora::learning
