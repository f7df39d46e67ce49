#pragma once

#include <string>

namespace engine::localization {

// A reference to one text: a table and a key, read in the selected locale.
class LocalizedString {
 public:
  LocalizedString() = default;
  LocalizedString(std::string table, std::string key) : table_(std::move(table)), key_(std::move(key)) {}

  const std::string& TableReference() const { return table_; }
  const std::string& TableEntryReference() const { return key_; }
  bool IsEmpty() const { return table_.empty() || key_.empty(); }
  // The text in the selected locale; the key when it is missing (reported).
  std::string GetLocalizedString() const;

 private:
  std::string table_;
  std::string key_;
};

}  // namespace engine::localization
