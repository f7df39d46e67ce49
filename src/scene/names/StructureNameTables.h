#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/logging/ILogService.h"
#include "engine/ui/localization/StringTable.h"

namespace velmora {

// The localized names and descriptions of the structures: the string table
// "Structures" of the localization package, one file per language
// (assets/localization/Structures/<code>.json, keys are the records' name
// and description keys). This is the one place that reads those files.
class StructureNameTables {
 public:
  static constexpr std::string_view kTable = "Structures";
  static constexpr std::string_view kRussian = "ru";
  static constexpr std::string_view kEnglish = "en";

  // The built-in tables of both content languages (a missing or unreadable
  // file is an empty table; problems go to the log when one is given).
  static StructureNameTables LoadBuiltIn(ILogService* log = nullptr);
  // Tables from documents (an empty or unreadable document is an empty table).
  static StructureNameTables FromDocuments(std::string_view russian, std::string_view english,
                                           ILogService* log = nullptr);

  // The text of a key in one language ("ru" or "en"); empty when missing.
  std::string Lookup(std::string_view key, std::string_view languageCode) const;
  std::size_t Count(std::string_view languageCode) const;

 private:
  std::shared_ptr<engine::localization::StringTable> russian_;
  std::shared_ptr<engine::localization::StringTable> english_;
};

}  // namespace velmora
