/*
 * Keeps camera views in two maps, one shared by the whole table and one split by entry id, and
 * answers lookups from them by structure name. Both merged documents and single setters end in
 * GetOrCreateItem, so an item is created in one place and later writes add to it. Names pass
 * through NormalizeNameKey on the way in and on the way out, and a lookup that skipped it could
 * miss a stored item. A missing view comes back as nullopt or an empty map, and no lookup creates
 * an item.
 */
#include "learning/StructureInfoTable.h"

#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "learning/StructureGroupResolver.h"

namespace velmora::learning {

namespace text = engine::text;

StructureInfoTable::StructureInfoTable(std::shared_ptr<ILogService> log, std::shared_ptr<StructureCatalog> catalog)
    : log_(std::move(log)), catalog_(std::move(catalog)) {
  // Runs after the initialisers because loading writes to log_.
  LoadBuiltInViews();
}

void StructureInfoTable::LoadBuiltInViews() {
  auto asset = engine::Resources::LoadText(kBuiltInViewsPath);
  // A missing asset leaves the table empty, without a warning.
  if (!asset) return;
  try {
    // Parsing finishes before Merge starts, so a parse error leaves both maps untouched.
    Merge(engine::json::Deserialize<StructureInfoDocument>(asset->Text()), kBuiltInViewsPath);
  } catch (const engine::json::JsonParseError& error) {
    log_->Warning(std::string("Built-in structure views could not be read: ") + error.what());
  }
}

// Values in the document win over built-in views and over views set earlier through SetView or
// SetEntryView; nullopt changes nothing.
void StructureInfoTable::ApplyInfoDocument(const std::optional<StructureInfoDocument>& document) {
  if (document) Merge(*document, kCatalogLabel);
}

void StructureInfoTable::Merge(const StructureInfoDocument& document, std::string_view label) {
  // Counts merged items, not views: an item that brings a default and a portrait view adds one.
  int count = 0;
  for (const auto& item : document.Items) {
    if (MergeItem(views_, item)) ++count;
  }
  for (const auto& group : document.EntryGroups) {
    if (text::IsBlank(group.EntryId)) continue;
    auto& items = entryViews_[group.EntryId];
    for (const auto& item : group.Items) {
      if (MergeItem(items, item)) ++count;
    }
  }
  if (count > 0) log_->Info("Structure views merged: " + std::to_string(count) + " from " + std::string(label));
}

// Copies just the views the source has. If the stored item holds default A and portrait P and the
// source brings default B, the result is B and P. Returns false for a blank name or an item
// without views, before anything is created.
bool StructureInfoTable::MergeItem(ItemMap& items, const StructureViewItem& source) {
  if (text::IsBlank(source.Name) || !source.HasAnyView()) return false;
  auto& stored = GetOrCreateItem(items, StructureGroupResolver::NormalizeNameKey(source.Name));
  if (source.View) stored.View = source.View;
  if (source.PortraitView) stored.PortraitView = source.PortraitView;
  if (source.LandscapeView) stored.LandscapeView = source.LandscapeView;
  return true;
}

StructureViewItem& StructureInfoTable::GetOrCreateItem(ItemMap& items, const std::string& key) {
  auto [it, created] = items.try_emplace(key);
  if (created) it->second.Name = key;
  return it->second;
}

CameraViewMap StructureInfoTable::ViewsOf(const ItemMap& items, int variant) {
  CameraViewMap views;
  for (const auto& [key, item] : items) {
    // An item with just a portrait view is left out for the landscape variant, since its fallback,
    // the default view, is absent.
    if (const auto& view = item.GetViewFor(variant)) views.emplace(key, *view);
  }
  return views;
}

// Searches the shared views alone; entry views and the catalogue are not consulted.
std::optional<CameraView> StructureInfoTable::FindNamedView(std::string_view name, int variant) {
  if (text::IsBlank(name)) return std::nullopt;
  auto found = views_.find(StructureGroupResolver::NormalizeNameKey(name));
  if (found == views_.end()) return std::nullopt;
  return found->second.GetViewFor(variant);
}

std::optional<CameraView> StructureInfoTable::GetEntryView(std::string_view entryId, std::string_view name,
                                                           int variant) {
  if (text::IsBlank(entryId) || text::IsBlank(name)) return std::nullopt;
  auto entry = entryViews_.find(entryId);
  if (entry == entryViews_.end()) return std::nullopt;
  auto item = entry->second.find(StructureGroupResolver::NormalizeNameKey(name));
  if (item == entry->second.end()) return std::nullopt;
  return item->second.GetViewFor(variant);
}

CameraViewMap StructureInfoTable::GetEntryViews(std::string_view entryId, int variant) {
  if (text::IsBlank(entryId)) return {};
  auto entry = entryViews_.find(entryId);
  if (entry == entryViews_.end()) return {};
  return ViewsOf(entry->second, variant);
}

CameraViewMap StructureInfoTable::GetAllViews(int variant) { return ViewsOf(views_, variant); }

std::optional<CameraView> StructureInfoTable::FindStructureView(std::string_view name) {
  if (!catalog_ || text::IsBlank(name)) return std::nullopt;
  auto record = catalog_->Find(StructureGroupResolver::NormalizeNameKey(name));
  // A catalogue record needs both position and rotation; one without the other gives no view.
  if (!record || !record->CameraPosition || !record->CameraRotation) return std::nullopt;
  return CameraView{*record->CameraPosition, *record->CameraRotation};
}

std::optional<CameraView> StructureInfoTable::FindEarlierEntryView(std::string_view entryId, std::string_view name,
                                                                   const std::vector<std::string>& entryIds,
                                                                   int variant) {
  if (text::IsBlank(entryId) || text::IsBlank(name) || entryIds.empty()) return std::nullopt;
  std::size_t position = 0;
  while (position < entryIds.size() && !text::EqualsIgnoreCase(entryIds[position], entryId)) ++position;
  // An unknown entry and the first entry both have nothing before them.
  if (position == entryIds.size() || position == 0) return std::nullopt;
  const std::string key = StructureGroupResolver::NormalizeNameKey(name);
  // Walks back from the nearest earlier entry. For ids a, b, c, d and entry c, position is 2, so b
  // (1) is tried before a (0).
  for (std::size_t i = position; i-- > 0;) {
    if (text::IsBlank(entryIds[i])) continue;
    auto entry = entryViews_.find(entryIds[i]);
    if (entry == entryViews_.end()) continue;
    auto item = entry->second.find(key);
    if (item == entry->second.end()) continue;
    // An item with no view for this variant does not end the search; a still earlier entry may
    // have one.
    if (const auto& view = item->second.GetViewFor(variant)) return view;
  }
  return std::nullopt;
}

void StructureInfoTable::SetView(std::string_view name, const CameraView& view, int variant) {
  if (text::IsBlank(name)) return;
  // Writes one variant and keeps the item's others; a variant that is neither portrait nor
  // landscape sets the default view.
  GetOrCreateItem(views_, StructureGroupResolver::NormalizeNameKey(name)).SetViewFor(variant, view);
}

void StructureInfoTable::SetEntryView(std::string_view entryId, std::string_view name, const CameraView& view,
                                      int variant) {
  if (text::IsBlank(entryId) || text::IsBlank(name)) return;
  auto& items = entryViews_[std::string(entryId)];
  GetOrCreateItem(items, StructureGroupResolver::NormalizeNameKey(name)).SetViewFor(variant, view);
}

}  // namespace velmora::learning
