#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::localization {

// One text of a string table.
class StringTableEntry {
 public:
  StringTableEntry(std::string key, std::string value, std::int64_t keyId)
      : key_(std::move(key)), value_(std::move(value)), keyId_(keyId) {}
  const std::string& Key() const { return key_; }
  // The entry's position in the table's file, starting at 1.
  std::int64_t KeyId() const { return keyId_; }
  const std::string& LocalizedValue() const { return value_; }
  const std::string& GetLocalizedString() const { return value_; }

 private:
  std::string key_;
  std::string value_;
  std::int64_t keyId_;
};

// The texts of one table in one locale, in file order, found by key.
class StringTable {
 public:
  StringTable(std::string name, std::string localeCode, std::vector<StringTableEntry> entries);

  // Reads a table file (see LocalizationFiles.h). Entries without a key are
  // left out and a repeated key keeps its first text; both are reported in
  // `problems`. Null when the text is not a table.
  static std::shared_ptr<StringTable> Parse(std::string_view json, const std::string& name,
                                            const std::string& localeCode, std::vector<std::string>* problems);

  const std::string& TableCollectionName() const { return name_; }
  const std::string& LocaleCode() const { return localeCode_; }
  const std::vector<StringTableEntry>& Entries() const { return entries_; }
  std::size_t Count() const { return entries_.size(); }
  const StringTableEntry* GetEntry(std::string_view key) const;

 private:
  std::string name_;
  std::string localeCode_;
  std::vector<StringTableEntry> entries_;
  std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace engine::localization
