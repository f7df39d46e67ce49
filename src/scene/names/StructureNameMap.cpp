/*
 * Fills a key-to-address map once, in the constructor, and afterwards only reads it. Both
 * constructors go through Read, which returns early on blank or unreadable text and leaves the map
 * empty. Lookup falls back to the key, so callers get a usable address without testing for a miss.
 */
#include "scene/names/StructureNameMap.h"

#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/core/Text.h"

namespace velmora {

namespace {

struct NameMapEntry {
  std::string Key;
  std::string Address;
};
VELMORA_JSON_RECORD(NameMapEntry, Key, Address)

struct NameMapDocument {
  std::vector<std::optional<NameMapEntry>> Entries;
};
VELMORA_JSON_RECORD(NameMapDocument, Entries)

}  // namespace

StructureNameMap::StructureNameMap(std::shared_ptr<ILogService> log) : log_(std::move(log)) {
  auto asset = engine::Resources::LoadText(kResourcePath);
  if (asset) Read(asset->Text());
}

StructureNameMap::StructureNameMap(std::string_view document, std::shared_ptr<ILogService> log)
    : log_(std::move(log)) {
  Read(document);
}

void StructureNameMap::Read(std::string_view document) {
  if (engine::text::IsBlank(document)) return;
  std::string error;
  auto parsed = engine::json::TryDeserialize<NameMapDocument>(document, &error);
  if (!parsed) {
    if (log_) log_->Error("The structure name map cannot be read; it stays empty: " + error);
    return;
  }
  for (auto& entry : parsed->Entries) {
    if (!entry || engine::text::IsBlank(entry->Key) || engine::text::IsBlank(entry->Address)) continue;
    // Lookup gives the key itself anyway, so storing the pair would add nothing. Such an entry
    // does not undo an earlier mapping of the same key.
    if (entry->Key == entry->Address) continue;
    // Replaces an existing address, so the order of the entries decides.
    entries_.insert_or_assign(std::move(entry->Key), std::move(entry->Address));
  }
}

std::string StructureNameMap::Lookup(std::string_view key) const {
  if (engine::text::IsBlank(key)) return std::string(key);
  auto found = entries_.find(std::string(key));
  return found == entries_.end() ? std::string(key) : found->second;
}

}  // namespace velmora
