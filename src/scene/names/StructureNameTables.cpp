/*
 * Turns the two language documents into parsed string tables and answers text and count queries
 * from them. The built-in path reads its documents through the resource system, then joins the
 * same parsing step as documents handed in directly. A table may be null, which is the result of
 * an empty document, so the queries test for that before they read.
 */
#include "scene/names/StructureNameTables.h"

#include "engine/core/Resources.h"

namespace velmora {

namespace {

// An empty document gives null before the parser runs, so it leaves no line in the log either.
std::shared_ptr<engine::localization::StringTable> ParseTable(std::string_view document, std::string_view code,
                                                              ILogService* log) {
  if (document.empty()) return nullptr;
  std::vector<std::string> problems;
  auto table = engine::localization::StringTable::Parse(document, std::string(StructureNameTables::kTable),
                                                         std::string(code), &problems);
  if (log) {
    for (const auto& problem : problems) log->Warning("Structure names (" + std::string(code) + "): " + problem);
  }
  return table;
}

// The path is built from table name and code, such as "localization/Structures/ru". A missing
// asset becomes an empty text, which ParseTable turns into a null table.
std::string LoadDocument(std::string_view code) {
  auto asset = engine::Resources::LoadText("localization/" + std::string(StructureNameTables::kTable) + "/" +
                                           std::string(code));
  return asset ? asset->Text() : std::string();
}

}  // namespace

StructureNameTables StructureNameTables::LoadBuiltIn(ILogService* log) {
  return FromDocuments(LoadDocument(kRussian), LoadDocument(kEnglish), log);
}

StructureNameTables StructureNameTables::FromDocuments(std::string_view russian, std::string_view english,
                                                       ILogService* log) {
  StructureNameTables tables;
  tables.russian_ = ParseTable(russian, kRussian, log);
  tables.english_ = ParseTable(english, kEnglish, log);
  return tables;
}

// Every code other than "ru" reads the English table. A key missing in one language is not looked
// up in the other.
std::string StructureNameTables::Lookup(std::string_view key, std::string_view languageCode) const {
  const auto& table = languageCode == kRussian ? russian_ : english_;
  if (!table) return {};
  const auto* entry = table->GetEntry(key);
  return entry ? entry->LocalizedValue() : std::string();
}

std::size_t StructureNameTables::Count(std::string_view languageCode) const {
  const auto& table = languageCode == kRussian ? russian_ : english_;
  return table ? table->Count() : 0;
}

}  // namespace velmora
