#pragma once

#include <array>
#include <string_view>

namespace velmora {

// Fixed texts of the localization layer, shared by everyone who names a
// table, a language or a dictionary.
struct LocalizationNames {
  // The common table of the user interface (engine string table and
  // dictionary alike).
  static constexpr std::string_view UiTable = "UI";

  static constexpr std::string_view Russian = "ru";
  static constexpr std::string_view English = "en";
  // The languages the application ships texts for. Only these codes ever
  // become part of a resource path.
  static constexpr std::array<std::string_view, 5> ShippedLanguages = {"ru", "en", "es", "tr", "de"};

  // Dictionaries: <prefix><table><separator><code>, e.g.
  // localization/dictionaries/UI/en (assets/localization/dictionaries/UI/en.json).
  static constexpr std::string_view DictionaryPrefix = "localization/dictionaries/";
  static constexpr std::string_view DictionarySeparator = "/";
  // Used in place of a missing dictionary of any language but English.
  static constexpr std::string_view DictionaryFallbackSuffix = "/en";
  // Maps the texts written into layouts to text keys.
  static constexpr std::string_view TextKeyMapPath = "localization/text-keys";
  // A layout text starting with this names its key directly ("@status.button").
  static constexpr std::string_view KeyPrefix = "@";

  static bool IsShippedLanguage(std::string_view code) {
    for (auto shipped : ShippedLanguages) {
      if (shipped == code) return true;
    }
    return false;
  }
};

}  // namespace velmora
