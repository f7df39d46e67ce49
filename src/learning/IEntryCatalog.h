#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "learning/CatalogEntry.h"

namespace velmora::learning {

// Entries stay valid for as long as a caller holds them, also after the
// catalogue has been replaced.
using CatalogEntryPtr = std::shared_ptr<const CatalogEntry>;

// Entry lookup of the current catalogue.
class IEntryCatalog {
 public:
  virtual ~IEntryCatalog() = default;

  // The entry of the id (ignoring case, not trimmed); null for a blank id or
  // an unknown one.
  virtual CatalogEntryPtr GetEntry(std::string_view entryId) = 0;
  // Every entry, in section order and then entry order.
  virtual const std::vector<CatalogEntryPtr>& Entries() = 0;
};

}  // namespace velmora::learning
