/*
 * Turns placement list text into records and filters them by owner. ReadAsset handles a missing
 * asset and passes the text on to Read, which turns parse exceptions into a log line and an empty
 * list. No state is kept here, so callers hold the records and pass them to OwnedBy.
 */
#include "viewer/pins/PlacementLists.h"

#include <exception>
#include <string>

#include "engine/core/Json.h"

namespace velmora::PlacementLists {

std::string CatalogKey(const PlacementRecord& record) {
  return record.Owner + std::string(kCatalogKeySeparator) + record.Name;
}

std::vector<PlacementRecord> Read(std::string_view text, std::string_view listName, ILogService* log) {
  int skipped = 0;
  std::vector<PlacementRecord> records;
  try {
    records = PlacementReader::ReadPlacementRecords(text, skipped);
  } catch (const std::exception& e) {
    // The log may be null; the failure is then silent, but the result is the same.
    if (log) log->Error("The " + std::string(listName) + " list cannot be read, so it has no entries: " + e.what());
    return {};
  }
  if (skipped > 0 && log) {
    log->Warning("The " + std::string(listName) + " list skipped " + std::to_string(skipped) +
                 " entries without a position and a rotation.");
  }
  return records;
}

std::optional<std::vector<PlacementRecord>> ReadAsset(const std::shared_ptr<engine::TextAsset>& asset,
                                                      std::string_view listName, ILogService* log) {
  if (!asset) {
    if (log) log->Error("The " + std::string(listName) + " list is missing; no structure has any.");
    return std::nullopt;
  }
  // An unreadable text still gives a list, though an empty one; nullopt stands for a missing asset
  // alone.
  return Read(asset->Text(), listName, log);
}

std::vector<PlacementRecord> OwnedBy(const std::vector<PlacementRecord>& records, std::string_view owner) {
  std::vector<PlacementRecord> owned;
  // Without this check an empty name would match the records whose Owner is empty.
  if (owner.empty()) return owned;
  for (const auto& record : records) {
    if (record.Owner == owner) owned.push_back(record);
  }
  return owned;
}

}  // namespace velmora::PlacementLists
