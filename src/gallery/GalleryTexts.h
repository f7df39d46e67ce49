#pragma once

#include <string>
#include <string_view>

#include "ui/localization/ILocalizationService.h"

namespace velmora {

// The gallery's texts: a key of the gallery's string table, or the built-in
// fallback when the table has no translation (a blank text, or the key).
class GalleryTexts {
 public:
  static constexpr std::string_view kTable = "Gallery";

  static std::string LocalizeOrFallback(ILocalizationService* localization, std::string_view key,
                                        std::string_view fallback);
  // Every "{n}" of the format replaced by the n-th argument.
  static std::string Format(std::string_view format, std::initializer_list<std::string_view> arguments);
};

}  // namespace velmora
