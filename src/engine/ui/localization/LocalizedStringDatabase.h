#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Task.h"
#include "engine/ui/localization/Locale.h"
#include "engine/ui/localization/StringTable.h"

namespace engine::localization {

// The string tables of the localization package, loaded from
// assets/localization/<table>/<locale code>.json on first use and kept until
// their locale is deselected. Every operation that takes a locale uses the
// selected one when none is given. Missing tables and keys are reported (a
// warning once, and LocalizationSettings::MissingEntryReported), never thrown.
class LocalizedStringDatabase {
 public:
  // The table, or null when it does not exist in that locale (or no locale
  // is selected).
  std::shared_ptr<StringTable> GetTable(std::string_view table, const std::shared_ptr<Locale>& locale = nullptr);
  // The same, loaded asynchronously: it completes on a later frame (at once
  // when the table is already loaded), for the locale selected at the call.
  Task<std::shared_ptr<StringTable>> GetTableAsync(std::string table, std::shared_ptr<Locale> locale = nullptr);
  // Loads the tables of the selected locale; missing ones are reported.
  Task<void> PreloadTablesAsync(std::vector<std::string> tables);

  // The text of a key, or nothing (reported) when the table or key is missing.
  std::optional<std::string> TryGetLocalizedString(std::string_view table, std::string_view key,
                                                   const std::shared_ptr<Locale>& locale = nullptr);
  // The text of a key; the key itself when missing (reported).
  std::string GetLocalizedString(std::string_view table, std::string_view key,
                                 const std::shared_ptr<Locale>& locale = nullptr);

  // Drops the loaded tables of a locale (all when the code is empty).
  void ReleaseTables(std::string_view localeCode = {});
  // How many table files were read so far (a loaded table is read once).
  std::size_t LoadCount() const { return loads_; }

 private:
  std::shared_ptr<Locale> Resolve(const std::shared_ptr<Locale>& locale) const;
  void Report(const std::string& table, const std::string& key, const std::string& localeCode);

  // (table, locale code) -> the table, or null for a missing one.
  std::map<std::pair<std::string, std::string>, std::shared_ptr<StringTable>, std::less<>> tables_;
  std::set<std::string> reported_;
  std::size_t loads_ = 0;
};

}  // namespace engine::localization
