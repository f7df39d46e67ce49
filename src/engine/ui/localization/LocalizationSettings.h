#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "engine/ui/localization/Locale.h"

namespace engine::localization {

class LocalizedStringDatabase;

// A key the string database could not answer (the key is empty when the
// whole table is missing).
struct MissingEntry {
  std::string table;
  std::string key;
  std::string localeCode;
};

// The localization package of the current engine runtime: the available
// locales (assets/localization/locales.json), the selected locale with its
// change event, and the string database.
//
// InitializationOperation reads the locales and, when no locale was selected
// before, selects the one of the system's culture (CultureInfo), else the
// file's default, else the first; it completes at once. Selecting another
// locale drops the previous locale's tables (they load again when asked) and
// raises SelectedLocaleChanged once; selecting the current one does nothing.
class LocalizationSettings {
 public:
  static Task<void> InitializationOperation();
  static bool IsInitialized();

  // The locales in file order (read on first use).
  static std::vector<std::shared_ptr<Locale>> AvailableLocales();
  // The available locale with exactly this code, or null.
  static std::shared_ptr<Locale> GetLocale(std::string_view code);

  // Null until one is selected (by the initialization or by code).
  static std::shared_ptr<Locale> SelectedLocale();
  // Selects an available locale (matched by code); an unknown or null one is
  // refused with a warning.
  static void SetSelectedLocale(const std::shared_ptr<Locale>& locale);
  static Event<const std::shared_ptr<Locale>&>& SelectedLocaleChanged();

  static LocalizedStringDatabase& StringDatabase();
  static Event<const MissingEntry&>& MissingEntryReported();

  // The resource folder of the package's files.
  static constexpr std::string_view kResourceFolder = "localization";
};

}  // namespace engine::localization
