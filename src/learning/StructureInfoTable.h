/*
 * Declares the table that stores camera views by structure name, shared or per entry, and falls
 * back within an item from a layout variant to its default view. The lookups stay separate: an
 * entry lookup that finds nothing does not go on to the shared views or the catalogue, so the
 * caller chooses the order in which to ask.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "app/logging/ILogService.h"
#include "engine/core/Container.h"
#include "learning/IStructureInfoTable.h"
#include "scene/structures/StructureCatalog.h"

namespace velmora::learning {

// The camera views lessons move to. Starts with the built-in view asset and
// grows by merges (each later merge overwrites the views it sets and keeps
// the others); nothing is ever removed.
class StructureInfoTable final : public IStructureInfoTable {
 public:
  static constexpr std::string_view kBuiltInViewsPath = "learning/structure_views";
  static constexpr std::string_view kCatalogLabel = "catalogue";

  using Deps = engine::Inject<ILogService, StructureCatalog>;
  // The log must not be null, as loading and merging write to it unchecked; a null catalogue just
  // makes FindStructureView return nullopt.
  StructureInfoTable(std::shared_ptr<ILogService> log, std::shared_ptr<StructureCatalog> catalog);

  std::optional<CameraView> GetEntryView(std::string_view entryId, std::string_view name, int variant) override;
  CameraViewMap GetEntryViews(std::string_view entryId, int variant) override;
  std::optional<CameraView> FindNamedView(std::string_view name, int variant) override;
  CameraViewMap GetAllViews(int variant) override;
  void ApplyInfoDocument(const std::optional<StructureInfoDocument>& document) override;
  std::optional<CameraView> FindStructureView(std::string_view name) override;
  // The order of entryIds decides what counts as earlier; if entryId occurs twice, its first
  // position is used.
  std::optional<CameraView> FindEarlierEntryView(std::string_view entryId, std::string_view name,
                                                 const std::vector<std::string>& entryIds, int variant) override;
  void SetEntryView(std::string_view entryId, std::string_view name, const CameraView& view, int variant) override;
  void SetView(std::string_view name, const CameraView& view, int variant) override;

 private:
  using ItemMap = std::unordered_map<std::string, StructureViewItem, engine::text::IgnoreCaseHash,
                                     engine::text::IgnoreCaseEqual>;

  void LoadBuiltInViews();
  void Merge(const StructureInfoDocument& document, std::string_view label);
  static bool MergeItem(ItemMap& items, const StructureViewItem& source);
  static StructureViewItem& GetOrCreateItem(ItemMap& items, const std::string& key);
  static CameraViewMap ViewsOf(const ItemMap& items, int variant);

  std::shared_ptr<ILogService> log_;
  std::shared_ptr<StructureCatalog> catalog_;
  // Entry id to that entry's items. Both levels ignore case, so lookups need no lowercasing of ids
  // or names.
  std::unordered_map<std::string, ItemMap, engine::text::IgnoreCaseHash, engine::text::IgnoreCaseEqual> entryViews_;
  ItemMap views_;
};

}  // namespace velmora::learning
