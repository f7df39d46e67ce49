#pragma once

#include <string>
#include <string_view>

namespace velmora {

// The localized texts of the application. The operations the anatomy scene
// model calls; the UI shell owns the service.
class ILocalizationService {
 public:
  virtual ~ILocalizationService() = default;

  // The table of the interface's own texts.
  static constexpr std::string_view kUiTable = "UI";

  // The text of a key in a table for the current language: blank, or the key
  // itself, when there is no translation.
  virtual std::string GetText(std::string_view key, std::string_view table) = 0;
  // The current language's code ("ru", "en").
  virtual std::string GetCurrentLanguageCode() = 0;
};

}  // namespace velmora
