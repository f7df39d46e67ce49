#include "engine/ui/localization/StringTable.h"

#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "engine/ui/localization/LocalizationFiles.h"

namespace engine::localization {

StringTable::StringTable(std::string name, std::string localeCode, std::vector<StringTableEntry> entries)
    : name_(std::move(name)), localeCode_(std::move(localeCode)), entries_(std::move(entries)) {
  for (std::size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].Key(), i);
}

std::shared_ptr<StringTable> StringTable::Parse(std::string_view json, const std::string& name,
                                                const std::string& localeCode, std::vector<std::string>* problems) {
  auto report = [&](std::string problem) {
    if (problems) problems->push_back(std::move(problem));
  };
  std::string error;
  auto file = json::TryDeserialize<StringTableFile>(json, &error);
  if (!file) {
    report("not a string table: " + error);
    return nullptr;
  }
  if (!file->Table.empty() && file->Table != name) report("the file names the table '" + file->Table + "'");
  if (!file->Locale.empty() && file->Locale != localeCode) report("the file names the locale '" + file->Locale + "'");
  std::vector<StringTableEntry> entries;
  std::unordered_map<std::string, bool> seen;
  std::int64_t id = 0;
  for (auto& entry : file->Entries) {
    ++id;
    if (text::IsBlank(entry.Key)) {
      report("entry " + std::to_string(id) + " has no key");
      continue;
    }
    if (!seen.emplace(entry.Key, true).second) {
      report("key '" + entry.Key + "' repeated; the first text is kept");
      continue;
    }
    entries.emplace_back(std::move(entry.Key), std::move(entry.Value), id);
  }
  return std::make_shared<StringTable>(name, localeCode, std::move(entries));
}

const StringTableEntry* StringTable::GetEntry(std::string_view key) const {
  auto it = index_.find(std::string(key));
  return it == index_.end() ? nullptr : &entries_[it->second];
}

}  // namespace engine::localization
