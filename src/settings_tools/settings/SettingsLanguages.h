#pragma once

#include <array>
#include <string_view>

namespace velmora {

// The interface languages the settings screen offers, by index.
struct SettingsLanguages {
  static constexpr std::array<std::string_view, 5> Codes = {"ru", "en", "de", "es", "tr"};
  static constexpr std::array<std::string_view, 5> NameKeys = {
      "settings.language.ru", "settings.language.en", "settings.language.de", "settings.language.es",
      "settings.language.tr"};
  static constexpr std::array<std::string_view, 5> BuiltInNames = {"Русский", "English", "Deutsch", "Español",
                                                                  "Türkçe"};
  static constexpr int Count = static_cast<int>(Codes.size());

  // The index whose code equals the code exactly; 0 when there is none.
  static constexpr int IndexOf(std::string_view code) {
    for (int i = 0; i < Count; ++i) {
      if (Codes[static_cast<std::size_t>(i)] == code) return i;
    }
    return 0;
  }
  static constexpr bool IsIndex(int index) { return index >= 0 && index < Count; }
};

}  // namespace velmora
