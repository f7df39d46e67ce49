/*
 * Saves and restores the last view through one JSON preference. Saves come from the selection's
 * change event, the frame tick and focus loss, and meet in SaveViewerState, which builds a
 * snapshot and writes it only if it differs from the last known JSON. Loading parses the
 * preference and primes that comparison; restoring finds the saved object by name and then moves
 * the camera.
 */
#include "viewer/state/ViewerStateService.h"

#include <cmath>
#include <exception>

#include "engine/core/Json.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "scene/structures/StructureInfoComponent.h"
#include "viewer/selection/MarkerTag.h"

namespace velmora {

namespace {

bool IsMarker(const engine::GameObject& object) { return object.CompareTag(MarkerTag::kTag); }

bool AllFinite(const Vector3Data& a, const Vector3Data& b) {
  return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z) && std::isfinite(b.x) &&
         std::isfinite(b.y) && std::isfinite(b.z);
}

Vector3Data ToData(engine::Vector3 v) { return {v.x, v.y, v.z}; }

}  // namespace

ViewerStateService::ViewerStateService(std::shared_ptr<ISceneFacade> facade, std::shared_ptr<ILogService> log)
    : facade_(std::move(facade)), log_(std::move(log)) {}

ViewerStateService::~ViewerStateService() { Dispose(); }

void ViewerStateService::Initialize() {
  // The handler captures this as a raw pointer, so the subscription must end before the service
  // does; the destructor calls Dispose for that reason.
  selectionChanged_ = facade_->Selection().SelectedSet()->Changed().Subscribe([this] { SaveViewerState(); });
  nextAutosaveTime_ = engine::Time::UnscaledSinceStart() + kAutosaveSeconds;
}

void ViewerStateService::Dispose() { selectionChanged_.Reset(); }

void ViewerStateService::AutosaveViewerStateTick() {
  if (engine::Time::UnscaledSinceStart() < nextAutosaveTime_) return;
  // The clock moves on before the save, so a save that is skipped or fails also waits the full
  // interval. A tick at 10.5 s sets the next one to 12.5 s.
  nextAutosaveTime_ = engine::Time::UnscaledSinceStart() + kAutosaveSeconds;
  SaveViewerState();
}

void ViewerStateService::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus) SaveViewerState();
}

void ViewerStateService::SaveViewerState() {
  // Reselecting can fire the change event before the camera has its saved pose; saving then would
  // store a half-restored view.
  if (restoring_ || !facade_->IsReady()) return;
  const std::string& contentId = facade_->Model().KeyState()->ContentId();
  if (engine::text::IsBlank(contentId)) return;
  try {
    const auto& camera = *facade_->Camera().Camera();
    ViewerStateSnapshot snapshot;
    snapshot.ContentId = contentId;
    snapshot.RigPosition = ToData(camera.TargetPosition());
    auto rotation = camera.TargetRotation();
    snapshot.RigRotation = {rotation.x, rotation.y, rotation.z, rotation.w};
    snapshot.Pivot = ToData(camera.PivotPoint());
    snapshot.HasCameraPose = true;
    FillSelection(snapshot);
    // Compared without the time stamp: only a change of content, pose or
    // selection is a change.
    std::string json = engine::json::Serialize(snapshot);
    if (json == lastSavedJson_) return;
    snapshot.SavedAtTicks = ViewerStateSnapshot::TicksFromTime(engine::Time::UtcNow());
    engine::PlayerPrefs::SetString(kPreferenceKey, engine::json::Serialize(snapshot));
    engine::PlayerPrefs::Save();
    // Set only after both preference calls return, so if one throws, the same view is tried again
    // at the next save.
    lastSavedJson_ = std::move(json);
  } catch (const std::exception& e) {
    log_->Warning(std::string("The viewer state could not be saved: ") + e.what());
  }
}

void ViewerStateService::FillSelection(ViewerStateSnapshot& snapshot) const {
  const auto& selected = *facade_->Selection().SelectedSet();
  // A live marker wins over the structures, and its owner's name is kept with it so that a restore
  // can reach the marker through the owner.
  if (auto marker = selected.Marker(); engine::IsAlive(marker)) {
    snapshot.SelectedName = marker->GetName();
    snapshot.OwnerName = OwnerDisplayName(*marker);
    snapshot.SelectedIsMarker = true;
    return;
  }
  auto items = selected.Items();
  // Walks from the back, so the last live item gives the name. With nothing live the name stays
  // empty, and a restore selects nothing.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!engine::IsAlive(*it)) continue;
    snapshot.SelectedName = StructureDisplayName(**it);
    return;
  }
}

std::string ViewerStateService::StructureDisplayName(const engine::GameObject& object) {
  auto record = StructureInfoComponent::RecordOf(&object);
  return record && !engine::text::IsBlank(record->Name) ? record->Name : object.GetName();
}

std::string ViewerStateService::OwnerDisplayName(const engine::GameObject& object) {
  // Climbs past marker parents to the first ordinary one: for a marker under a marker under a
  // house, the house gives the name. With no such parent the result is empty, and the restore
  // skips the owner step.
  for (auto* parent = object.transform().ParentPtr(); parent; parent = parent->ParentPtr()) {
    auto* owner = parent->GameObjectPtr();
    if (!owner || IsMarker(*owner)) continue;
    return StructureDisplayName(*owner);
  }
  return {};
}

std::shared_ptr<engine::GameObject> ViewerStateService::FindStructureByName(std::string_view name) const {
  for (const auto& object : facade_->Model().Objects()->AllStructures()) {
    if (!engine::IsAlive(object)) continue;
    // The display name can come from the record and differ from the object's own name, so either
    // may match, ignoring case. The first match wins when names repeat.
    if (engine::text::EqualsIgnoreCase(StructureDisplayName(*object), name) ||
        engine::text::EqualsIgnoreCase(object->GetName(), name)) {
      return object;
    }
  }
  return nullptr;
}

std::shared_ptr<engine::GameObject> ViewerStateService::FindMarkerByName(std::string_view name) {
  for (const auto& object : engine::Runtime::Current().GetScene().AllObjects(true)) {
    if (IsMarker(*object) && engine::text::EqualsIgnoreCase(object->GetName(), name)) return object;
  }
  return nullptr;
}

void ViewerStateService::ReselectSavedObject(const ViewerStateSnapshot& snapshot) {
  if (engine::text::IsBlank(snapshot.SelectedName)) return;
  auto& selection = *facade_->Selection().Selection();
  if (!snapshot.SelectedIsMarker) {
    if (auto target = FindStructureByName(snapshot.SelectedName)) selection.Select(target);
    return;
  }
  // Three tries in turn: the marker already in the scene, the marker after its owner is selected,
  // and last a structure of the same name.
  auto target = FindMarkerByName(snapshot.SelectedName);
  if (!target && !engine::text::IsBlank(snapshot.OwnerName)) {
    // Selecting the owner makes its marker objects appear.
    if (auto owner = FindStructureByName(snapshot.OwnerName)) {
      selection.Select(owner);
      target = FindMarkerByName(snapshot.SelectedName);
    }
  }
  if (target) {
    selection.AddToSelection(target);
    return;
  }
  if (auto structure = FindStructureByName(snapshot.SelectedName)) selection.Select(structure);
}

bool ViewerStateService::LoadViewerState(ViewerStateSnapshot& snapshot) {
  snapshot = ViewerStateSnapshot();
  std::string text = engine::PlayerPrefs::GetString(kPreferenceKey);
  if (engine::text::IsBlank(text)) return false;
  ViewerStateSnapshot parsed;
  try {
    parsed = engine::json::Deserialize<ViewerStateSnapshot>(text);
  } catch (const std::exception& e) {
    log_->Warning(std::string("The saved viewer state cannot be read: ") + e.what());
    return false;
  }
  // A record without a content id counts as no state; the snapshot was reset above, so the caller
  // gets the default one.
  if (engine::text::IsBlank(parsed.ContentId)) return false;
  snapshot = parsed;
  // What an unchanged view would write, so that it is not written again.
  parsed.SavedAtTicks = 0;
  lastSavedJson_ = engine::json::Serialize(parsed);
  return true;
}

void ViewerStateService::RestoreViewerState(const ViewerStateSnapshot& snapshot) {
  restoring_ = true;
  try {
    // The selection comes before the pose, since selecting can change the camera's pivot and would
    // undo a restored one.
    ReselectSavedObject(snapshot);
    if (snapshot.HasCameraPose && AllFinite(snapshot.RigPosition, snapshot.Pivot)) {
      const auto& rotation = snapshot.RigRotation;
      // The saved rig position was framed (and scaled for a narrowed field
      // of view) when it was saved; it is not framed a second time.
      facade_->Camera().Camera()->MoveTo(
          engine::Vector3(snapshot.RigPosition.x, snapshot.RigPosition.y, snapshot.RigPosition.z),
          engine::Quaternion(rotation.x, rotation.y, rotation.z, rotation.w),
          engine::Vector3(snapshot.Pivot.x, snapshot.Pivot.y, snapshot.Pivot.z), true, 1.0f, true, true);
    }
  } catch (const std::exception& e) {
    log_->Warning(std::string("The saved viewer state could not be restored: ") + e.what());
  }
  // Reached after a caught exception too; left at true, the flag would block every later save.
  restoring_ = false;
}

}  // namespace velmora
