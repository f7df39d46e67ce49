/*
 * Answers text lookups from string tables loaded on demand and cached by table name and locale
 * code. A lookup resolves the locale, gets the table, then the entry, and falls back to the key
 * itself. Missing tables and entries are logged and raised as an event once for each combination.
 * Tables stay cached until ReleaseTables drops them.
 */
#include "engine/ui/localization/LocalizedStringDatabase.h"

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/ui/localization/LocalizationSettings.h"

namespace engine::localization {

std::shared_ptr<Locale> LocalizedStringDatabase::Resolve(const std::shared_ptr<Locale>& locale) const {
  // A null locale means the selected one, which may itself be null; lookups then find nothing and
  // report nothing.
  return locale ? locale : LocalizationSettings::SelectedLocale();
}

void LocalizedStringDatabase::Report(const std::string& table, const std::string& key, const std::string& localeCode) {
  // The line breaks keep the parts apart, so table "ab" with key "c" differs from table "a" with
  // key "bc".
  std::string id = table + '\n' + key + '\n' + localeCode;
  if (!reported_.insert(id).second) return;
  if (key.empty()) {
    Debug::LogWarning("Localization: the string table '" + table + "' does not exist for the locale '" + localeCode + "'.");
  } else {
    Debug::LogWarning("Localization: no text for '" + key + "' in the string table '" + table + "' (locale '" +
                      localeCode + "').");
  }
  LocalizationSettings::MissingEntryReported().Invoke(MissingEntry{table, key, localeCode});
}

std::shared_ptr<StringTable> LocalizedStringDatabase::GetTable(std::string_view table,
                                                               const std::shared_ptr<Locale>& locale) {
  auto resolved = Resolve(locale);
  if (!resolved || table.empty()) return nullptr;
  auto key = std::make_pair(std::string(table), resolved->Code());
  if (auto it = tables_.find(key); it != tables_.end()) return it->second;
  std::string path = std::string(LocalizationSettings::kResourceFolder) + "/" + key.first + "/" + key.second;
  std::shared_ptr<StringTable> loaded;
  if (auto asset = Resources::LoadText(path)) {
    ++loads_;
    std::vector<std::string> problems;
    loaded = StringTable::Parse(asset->Text(), key.first, key.second, &problems);
    if (!problems.empty()) Debug::LogWarning("Localization: " + path + ": " + text::Join(problems, "; "));
  }
  // An empty key marks the whole table as missing, so TryGetLocalizedString need not report the
  // key as well.
  if (!loaded) Report(key.first, {}, key.second);
  // A failed load is cached as null too, so the resource is not looked up again on each request,
  // until the locale's tables are released.
  tables_.emplace(key, loaded);
  return loaded;
}

Task<std::shared_ptr<StringTable>> LocalizedStringDatabase::GetTableAsync(std::string table,
                                                                          std::shared_ptr<Locale> locale) {
  auto resolved = Resolve(locale);
  if (!resolved) co_return nullptr;
  if (auto it = tables_.find(std::make_pair(table, resolved->Code())); it != tables_.end()) co_return it->second;
  // The load happens on the next frame, as a real asynchronous read would.
  co_await Yield();
  // Passes the locale resolved before the wait, so a change of selection meanwhile does not alter
  // the request. GetTable checks the cache again, so two requests waiting for one table load it
  // once.
  co_return GetTable(table, resolved);
}

Task<void> LocalizedStringDatabase::PreloadTablesAsync(std::vector<std::string> tables) {
  // One after another: each table not yet cached waits for its own frame, and each resolves the
  // selected locale when its turn comes.
  for (const auto& table : tables) co_await GetTableAsync(table);
}

std::optional<std::string> LocalizedStringDatabase::TryGetLocalizedString(std::string_view table, std::string_view key,
                                                                          const std::shared_ptr<Locale>& locale) {
  auto resolved = Resolve(locale);
  if (!resolved) return std::nullopt;
  auto found = GetTable(table, resolved);
  if (!found) return std::nullopt;
  if (const StringTableEntry* entry = found->GetEntry(key)) return entry->LocalizedValue();
  Report(std::string(table), std::string(key), resolved->Code());
  return std::nullopt;
}

std::string LocalizedStringDatabase::GetLocalizedString(std::string_view table, std::string_view key,
                                                        const std::shared_ptr<Locale>& locale) {
  auto text = TryGetLocalizedString(table, key, locale);
  return text ? *text : std::string(key);
}

void LocalizedStringDatabase::ReleaseTables(std::string_view localeCode) {
  // An empty code drops all tables. Callers that still hold a table keep it alive through their
  // shared pointer. The record of reported entries stays, so reloading a table does not repeat its
  // warnings.
  std::erase_if(tables_, [&](const auto& entry) { return localeCode.empty() || entry.first.second == localeCode; });
}

}  // namespace engine::localization
