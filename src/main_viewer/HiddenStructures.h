#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "app/logging/ILogService.h"
#include "app/prefs/IJsonRecordStore.h"
#include "main_viewer/HiddenStructureRecord.h"
#include "scene/regions/IRegionKeyState.h"
#include "scene/services/ISceneObjectRegistry.h"
#include "scene/visibility/IObjectVisibilityService.h"

namespace velmora {

// Keeps the hidden structures of the loaded content across visits: Save
// stores the ids of the inactive structures under the content's normalised
// key (or deletes the record when none is hidden), Restore hides the
// structures a record names again.
class HiddenStructures {
 public:
  static constexpr std::string_view kKeySeparator = "+";

  HiddenStructures(std::shared_ptr<IRegionKeyState> keyState, std::shared_ptr<ISceneObjectRegistry> objects,
                   std::shared_ptr<IObjectVisibilityService> visibility, std::shared_ptr<IJsonRecordStore> store,
                   std::shared_ptr<ILogService> log);

  // The key of a content id, the same for ids whose parts differ only in
  // case, order or side suffix: the region piece (the last '_' piece) of each
  // '+'-separated part without its side suffix, lower-cased, without blanks
  // and repeats, sorted and joined by the separator. Blank for a blank id.
  static std::string NormalizeContentKey(std::string_view contentId);

  // The key of the loaded content (its region key when the id gives none).
  std::string CurrentKey() const;
  void Save();
  // Hides the structures whose ids the record holds (exact match).
  void Restore(const HiddenStructureRecord& record);

  // "MM/dd/yyyy HH:mm:ss" in UTC.
  static std::string FormatSaveTime(std::chrono::system_clock::time_point utc);

 private:
  std::shared_ptr<IRegionKeyState> keyState_;
  std::shared_ptr<ISceneObjectRegistry> objects_;
  std::shared_ptr<IObjectVisibilityService> visibility_;
  std::shared_ptr<IJsonRecordStore> store_;
  std::shared_ptr<ILogService> log_;
};

}  // namespace velmora
