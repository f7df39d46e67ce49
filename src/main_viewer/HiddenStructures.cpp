/*
 * Turns the inactive structures of the loaded content into a stored record and later hides them
 * again. Saving derives a key from the content id, collects ids from the object registry and
 * writes or deletes the record under that key. Restoring takes a record the caller already holds,
 * matches its ids against the structures now registered and hands the matches to the visibility
 * service in one call.
 */
#include "main_viewer/HiddenStructures.h"

#include <algorithm>
#include <ctime>

#include "app/structure/StructureNameText.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "scene/structures/StructureCatalog.h"
#include "scene/structures/StructureInfoComponent.h"

namespace velmora {

namespace text = engine::text;

HiddenStructures::HiddenStructures(std::shared_ptr<IRegionKeyState> keyState,
                                   std::shared_ptr<ISceneObjectRegistry> objects,
                                   std::shared_ptr<IObjectVisibilityService> visibility,
                                   std::shared_ptr<IJsonRecordStore> store, std::shared_ptr<ILogService> log)
    : keyState_(std::move(keyState)),
      objects_(std::move(objects)),
      visibility_(std::move(visibility)),
      store_(std::move(store)),
      log_(std::move(log)) {}

// For example, "x_knee+y_hip" gives the pieces "knee" and "hip", which sort to "hip+knee", the
// same key as for "y_hip+x_knee".
std::string HiddenStructures::NormalizeContentKey(std::string_view contentId) {
  if (text::IsBlank(contentId)) return {};
  std::vector<std::string> pieces;
  for (const auto& part : text::Split(contentId, '+', text::SplitTrim | text::SplitRemoveEmpty)) {
    auto tokens = text::Split(part, '_');
    std::string piece = StructureNameText::NormalizeVariantName(tokens.back());
    if (text::IsBlank(piece)) continue;
    const bool known = std::any_of(pieces.begin(), pieces.end(),
                                   [&](const std::string& other) { return text::EqualsIgnoreCase(other, piece); });
    if (!known) pieces.push_back(std::move(piece));
  }
  std::sort(pieces.begin(), pieces.end(),
                   [](const std::string& a, const std::string& b) { return text::CompareIgnoreCase(a, b) < 0; });
  return text::Join(pieces, kKeySeparator);
}

std::string HiddenStructures::CurrentKey() const {
  if (!keyState_) return {};
  std::string key = NormalizeContentKey(keyState_->ContentId());
  // The fallback region key is used as it stands, without normalising.
  if (text::IsBlank(key)) key = keyState_->RegionKey();
  return key;
}

std::string HiddenStructures::FormatSaveTime(std::chrono::system_clock::time_point utc) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(utc);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char buffer[32];
  const std::size_t length = std::strftime(buffer, sizeof buffer, "%m/%d/%Y %H:%M:%S", &parts);
  return std::string(buffer, length);
}

void HiddenStructures::Save() {
  if (!keyState_ || !objects_ || !store_) return;
  const std::string contentId = keyState_->ContentId();
  const std::string key = CurrentKey();
  // The region key can supply a key even when the content id is blank, so both are tested; in that
  // case an existing record is neither replaced nor deleted.
  if (text::IsBlank(contentId) || text::IsBlank(key)) return;

  std::vector<std::string> ids;
  for (const auto& object : objects_->AllStructures()) {
    if (!engine::IsAlive(object) || object->ActiveSelf()) continue;
    auto record = StructureInfoComponent::RecordOf(object.get());
    if (!record || text::IsBlank(record->Id)) continue;
    ids.push_back(record->Id);
  }
  // With nothing hidden, an earlier record must go, or a later restore would hide structures the
  // user has since shown.
  if (ids.empty()) {
    store_->Delete(key);
    return;
  }
  HiddenStructureRecord record{contentId, key, std::move(ids), FormatSaveTime(engine::Time::UtcNow())};
  store_->Save(key, record);
  // The count comes from the record because the ids were moved into it.
  if (log_) log_->Info("Saved " + std::to_string(record.HiddenIds.size()) + " hidden structures of '" + contentId +
                       "' under '" + key + "'.");
}

// Structures the record doesn't name keep their state, and the record's key is not compared with
// the loaded content, so the caller must pass the matching record.
void HiddenStructures::Restore(const HiddenStructureRecord& record) {
  if (record.HiddenIds.empty() || !objects_ || !visibility_) return;
  std::vector<std::shared_ptr<engine::GameObject>> hide;
  for (const auto& object : objects_->AllStructures()) {
    if (!engine::IsAlive(object)) continue;
    auto structure = StructureInfoComponent::RecordOf(object.get());
    if (!structure) continue;
    // Records saved before the structures had ids of their own name them by
    // the id the catalogue fills in from the type and the name.
    const std::string legacyId = StructureCatalog::DefaultId(*structure);
    for (const auto& id : {structure->Id, legacyId}) {
      if (std::find(record.HiddenIds.begin(), record.HiddenIds.end(), id) != record.HiddenIds.end()) {
        hide.push_back(object);
        // Stopping at the first match keeps an object from being listed twice when both of its ids
        // are in the record.
        break;
      }
    }
  }
  if (hide.empty()) return;
  visibility_->Hide(hide);
  if (log_) log_->Info("Hid " + std::to_string(hide.size()) + " structures saved for '" + record.ContentKey + "'.");
}

}  // namespace velmora
