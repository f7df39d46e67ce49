#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Text.h"
#include "learning/CameraView.h"
#include "learning/StructureInfoDocument.h"

namespace velmora::learning {

// Structure key (ignoring case) -> camera view.
using CameraViewMap = std::unordered_map<std::string, CameraView, engine::text::IgnoreCaseHash,
                                         engine::text::IgnoreCaseEqual>;

// Prepared camera views of structures, globally and per catalogue entry, for
// a layout variant (1 portrait, 2 landscape, anything else the default).
// Structure names are compared through NormalizeNameKey; entry ids as written,
// ignoring case. Lookups never throw for missing data.
class IStructureInfoTable {
 public:
  virtual ~IStructureInfoTable() = default;

  virtual std::optional<CameraView> GetEntryView(std::string_view entryId, std::string_view name, int variant) = 0;
  virtual CameraViewMap GetEntryViews(std::string_view entryId, int variant) = 0;
  virtual std::optional<CameraView> FindNamedView(std::string_view name, int variant) = 0;
  virtual CameraViewMap GetAllViews(int variant) = 0;
  // Merges the document view by view; an absent document changes nothing.
  virtual void ApplyInfoDocument(const std::optional<StructureInfoDocument>& document) = 0;
  // The view stored in the structure's catalogue record.
  virtual std::optional<CameraView> FindStructureView(std::string_view name) = 0;
  // The nearest earlier entry of the list (before the entry) that defines a
  // view of the structure.
  virtual std::optional<CameraView> FindEarlierEntryView(std::string_view entryId, std::string_view name,
                                                         const std::vector<std::string>& entryIds, int variant) = 0;
  virtual void SetEntryView(std::string_view entryId, std::string_view name, const CameraView& view, int variant) = 0;
  virtual void SetView(std::string_view name, const CameraView& view, int variant) = 0;
};

}  // namespace velmora::learning
