#pragma once

#include <optional>
#include <string>

#include "backend/BackendRoutes.h"
#include "engine/core/JsonRecord.h"

namespace velmora::learning {

// A section row of a catalogue document. Ids compare ordinal, ignoring case,
// after trimming; an order of 0 sorts after every numbered section.
struct CatalogSection {
  std::string Id;
  std::string Title;
  std::string Text;
  int Order = 0;
  std::optional<bool> Visible;

  bool IsVisible() const { return Visible.value_or(true); }
};
VELMORA_JSON_RECORD(CatalogSection, (Id, routes::json::catalog::kId), (Title, routes::json::catalog::kTitle), (Text, routes::json::catalog::kText), (Order, routes::json::catalog::kOrder),
                    (Visible, routes::json::catalog::kVisible))

}  // namespace velmora::learning
