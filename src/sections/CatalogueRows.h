#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/logging/ILogService.h"
#include "backend/IUserStateService.h"
#include "engine/core/CancellationToken.h"
#include "engine/core/Task.h"
#include "learning/IItemRecordStore.h"
#include "sections/EntryRow.h"
#include "sections/EntryRowElement.h"
#include "sections/IRemoteImageCache.h"

namespace velmora::sections {

// What the entry list and the section panel share: the numbered labels, the
// record markers of the staff role, and the pictures of rows fetched all at
// once through the image cache (each row tries its sources in order).
class CatalogueRows {
 public:
  // The role that sees the record markers (compared ignoring case).
  static constexpr std::string_view StaffRole = "staff";
  static constexpr std::string_view NumberKey = "entry.number";
  static constexpr std::string_view NumberFallback = "Lesson {0}";

  // "Lesson 4" (last space-separated word an integer of at least 1) gives the
  // localized number label of 4; any other label is returned unchanged.
  static std::string FormatNumberLabel(std::string_view label, const SectionsTexts& texts);
  static std::string FormatNumber(int number, const SectionsTexts& texts);
  // The records are on and the signed-in account holds the staff role.
  static bool CanShowRecordMarkers(learning::IItemRecordStore* records, IUserStateService* users);
  // The ids among `ids` that carry a saved record.
  static IdSet MarkedIds(learning::IItemRecordStore* records, const std::vector<EntryRow>& rows);
  // Each row with the first picture of its sources, in row order. A failed
  // fetch ends that row's search with a warning; a cancellation surfaces
  // when `cancellationEnds` is set, else it is a warning too.
  static engine::Task<std::vector<EntryRow>> LoadImagesAsync(std::vector<EntryRow> rows,
                                                              std::shared_ptr<IRemoteImageCache> images,
                                                              std::shared_ptr<ILogService> log,
                                                              bool cancellationEnds, engine::CancellationToken token);
  static engine::Task<TexturePtr> FirstImageAsync(std::vector<std::string> sources,
                                                  std::shared_ptr<IRemoteImageCache> images,
                                                  std::shared_ptr<ILogService> log, bool cancellationEnds,
                                                  engine::CancellationToken token);
};

}  // namespace velmora::sections
