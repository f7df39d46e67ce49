#pragma once

#include <string>
#include <string_view>

#include "ui/localization/ILocalizationService.h"

namespace velmora {

// A text of the shell with its key in the UI table and the built-in Russian
// and English texts shown when the key has no translation.
struct BuiltInText {
  std::string_view key;
  std::string_view russian;
  std::string_view english;

  // The key's text; without a localization service or a translation, the
  // Russian built-in text when the language is Russian, else the English one.
  std::string Resolve(ILocalizationService* localization) const;
};

}  // namespace velmora
