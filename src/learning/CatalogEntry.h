#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backend/BackendRoutes.h"
#include "engine/core/JsonRecord.h"

namespace velmora::learning {

// One catalogue entry (a lesson). Texts without a default are absent when the
// JSON does not hold them; readers treat absent and blank alike. Extra1,
// Extra2 and Extra3 are carried and written back unchanged.
struct CatalogEntry {
  // Second sort key after Order; negative means the entry has no number.
  int Index = 0;
  std::string Id;
  std::optional<std::string> SectionId;
  // The sort key and number when present and greater than 0.
  std::optional<int> Order;
  // An entry whose flag is explicitly false is dropped from the catalogue.
  std::optional<bool> Enabled;
  std::optional<std::string> LinkRevision;
  std::optional<std::string> Extra1;
  // The 3D content the lesson loads.
  std::vector<std::string> ContentIds;
  // The structures the lesson emphasises when it starts.
  std::vector<std::string> ExtraItems;
  std::string Title;
  std::string Subtitle;
  std::optional<std::string> LinkUrl;
  std::optional<std::string> LinkName;
  std::optional<std::string> AltLinkUrl;
  // A path the entry screens append to their base address.
  std::optional<std::string> LinkPath;
  std::optional<std::string> Extra2;
  // The lesson's markdown: its links are the timeline cues, its plain text
  // the narration transcript.
  std::string Body;
  std::optional<std::string> Extra3;

  bool IsEnabled() const { return Enabled.value_or(true); }
  bool HasExtraItems() const { return !ExtraItems.empty(); }
};
VELMORA_JSON_RECORD(CatalogEntry, (Index, routes::json::catalog::kIndex), (Id, routes::json::catalog::kId), (SectionId, routes::json::catalog::kSectionId),
                    (Order, routes::json::catalog::kOrder), (Enabled, routes::json::catalog::kEnabled), (LinkRevision, routes::json::catalog::kLinkRevision),
                    (Extra1, routes::json::catalog::kExtra1), (ContentIds, routes::json::catalog::kContentIds), (ExtraItems, routes::json::catalog::kExtraItems),
                    (Title, routes::json::catalog::kTitle), (Subtitle, routes::json::catalog::kSubtitle), (LinkUrl, routes::json::catalog::kLinkUrl),
                    (LinkName, routes::json::catalog::kLinkName), (AltLinkUrl, routes::json::catalog::kAltLinkUrl), (LinkPath, routes::json::catalog::kLinkPath),
                    (Extra2, routes::json::catalog::kExtra2), (Body, routes::json::catalog::kBody), (Extra3, routes::json::catalog::kExtra3))

}  // namespace velmora::learning
