/*
 * Reads alternative names from JSON and ties each to the catalogue names it stands for. The
 * catalogue is consulted only while parsing, so FindStructures is a plain map lookup and later
 * catalogue changes do not reach it. Both loading functions return a dictionary object even when
 * the text cannot be read.
 */
#include "scene/names/StructureNameDictionary.h"

#include "app/structure/StructureNameText.h"
#include "engine/core/Json.h"
#include "engine/core/Resources.h"

namespace velmora {

namespace {

struct NameDictionaryEntry {
  std::string Name;
  std::string Structure;
};
VELMORA_JSON_RECORD(NameDictionaryEntry, Name, Structure)

struct NameDictionaryDocument {
  std::vector<NameDictionaryEntry> Names;
};
VELMORA_JSON_RECORD(NameDictionaryDocument, Names)

std::vector<std::string> CatalogueNames(const StructureCatalog& catalog, const std::string& structure) {
  if (catalog.Find(structure)) return {structure};
  std::vector<std::string> sides;
  for (auto suffix : {StructureNameText::kLeftSuffix, StructureNameText::kRightSuffix}) {
    std::string sided = structure + std::string(suffix);
    if (catalog.Find(sided)) sides.push_back(std::move(sided));
  }
  return sides;
}

}  // namespace

std::shared_ptr<StructureNameDictionary> StructureNameDictionary::LoadBuiltIn(const StructureCatalog& catalog,
                                                                              ILogService* log) {
  auto asset = engine::Resources::LoadText(kResourcePath);
  return Parse(asset ? std::string_view(asset->Text()) : kBuiltInFallback, catalog, log);
}

std::shared_ptr<StructureNameDictionary> StructureNameDictionary::Parse(std::string_view text,
                                                                        const StructureCatalog& catalog,
                                                                        ILogService* log) {
  auto dictionary = std::make_shared<StructureNameDictionary>();
  std::string error;
  auto document = engine::json::TryDeserialize<NameDictionaryDocument>(text, &error);
  if (!document) {
    if (log) log->Error("The structure name dictionary cannot be read; it stays empty: " + error);
    return dictionary;
  }
  for (const auto& entry : document->Names) {
    // FindStructures trims its argument in the same way; both must agree or a stored name could
    // not be found.
    std::string name = engine::text::Trim(entry.Name);
    if (name.empty()) continue;
    auto structures = CatalogueNames(catalog, engine::text::Trim(entry.Structure));
    if (structures.empty()) {
      if (log) log->Warning("The name '" + name + "' stands for no structure ('" + entry.Structure + "')");
      continue;
    }
    // emplace does not overwrite, which lets the first entry of a name win. An entry skipped above
    // does not claim its name, so a later one can still supply it.
    dictionary->names_.emplace(std::move(name), std::move(structures));
  }
  return dictionary;
}

std::vector<std::string> StructureNameDictionary::FindStructures(std::string_view name) const {
  auto found = names_.find(engine::text::Trim(name));
  return found == names_.end() ? std::vector<std::string>() : found->second;
}

}  // namespace velmora
