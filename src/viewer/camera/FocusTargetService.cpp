/*
 * Turns focus requests into camera moves and selection changes. FocusSelection and FocusOn go
 * through Frame, which tries the record's stored view and otherwise hands the object to
 * FocusOnObjects for its renderer bounds. FocusObjectSmoothly shares the stored view but otherwise
 * leaves the pose to the camera. The screen offsets are kept here as well as passed on, because
 * TryStoredView reads them to decide whether the move needs a pivot.
 */
#include "viewer/camera/FocusTargetService.h"

#include "engine/core/Transform.h"
#include "engine/scene/Renderer.h"
#include "scene/structures/StructureInfoComponent.h"
#include "viewer/camera/CameraMath.h"
#include "viewer/selection/MarkerTag.h"

namespace velmora {

namespace {

// Drops null and destroyed objects and keeps the order, so that FocusOnObjects may dereference
// every entry it gets back.
std::vector<std::shared_ptr<engine::GameObject>> Present(const std::vector<std::shared_ptr<engine::GameObject>>& objects) {
  std::vector<std::shared_ptr<engine::GameObject>> present;
  for (const auto& object : objects) {
    if (engine::IsAlive(object)) present.push_back(object);
  }
  return present;
}

}  // namespace

FocusTargetService::FocusTargetService(std::shared_ptr<ISelectedSet> selectedSet, std::shared_ptr<IOrbitCamera> camera,
                                       std::shared_ptr<ISceneObjectRegistry> objects,
                                       std::shared_ptr<ISelectionService> selection,
                                       std::shared_ptr<StructureCatalog> catalog)
    : selectedSet_(std::move(selectedSet)),
      selection_(std::move(selection)),
      camera_(std::move(camera)),
      objects_(std::move(objects)),
      catalog_(std::move(catalog)) {}

std::optional<engine::Bounds> FocusTargetService::RendererBoundsOf(
    const std::vector<std::shared_ptr<engine::GameObject>>& objects) {
  std::optional<engine::Bounds> bounds;
  for (const auto& object : objects) {
    if (!engine::IsAlive(object)) continue;
    // The pins and labels on a structure are not part of what is framed.
    const bool marker = MarkerTag::IsMarker(object.get());
    for (const auto& renderer : object->GetComponentsInChildren<engine::Renderer>(true)) {
      auto* owner = renderer->GameObjectPtr();
      if (!renderer->IsEnabled() || !owner || !owner->ActiveInHierarchy()) continue;
      // When the object asked for is itself a marker, its own renderers count, so a pin can still
      // be framed.
      if (!marker && MarkerTag::IsInsideMarker(*owner, object.get())) continue;
      // The first renderer's box starts the union; starting from an empty box at the origin would
      // stretch the frame to (0, 0, 0).
      if (bounds) {
        bounds->Encapsulate(renderer->GetBounds());
      } else {
        bounds = renderer->GetBounds();
      }
    }
  }
  return bounds;
}

void FocusTargetService::FocusSelection() {
  // A live marker goes before the selected items. FocusOn then finds it already current and leaves
  // the selection alone.
  if (auto marker = selectedSet_->Marker(); engine::IsAlive(marker)) {
    FocusOn(marker);
    return;
  }
  auto items = selectedSet_->Items();
  if (items.empty()) {
    FocusWholeModel();
  } else if (engine::IsAlive(items.front())) {
    // Framing the selection leaves the selection as it is.
    Frame(items.front());
  }
}

void FocusTargetService::Frame(const std::shared_ptr<engine::GameObject>& object) {
  if (!TryStoredView(object)) FocusOnObjects({object});
}

bool FocusTargetService::FocusObjectSmoothly(const std::shared_ptr<engine::GameObject>& object) {
  if (!engine::IsAlive(object)) return false;
  if (TryStoredView(object)) {
    // The object that is already the set's marker is not added a second time.
    if (selectedSet_->Marker() != object) selection_->AddToSelection(object);
    return true;
  }
  // Without a stored view the camera works out a pose from the object's own position and
  // direction, not from its renderer bounds.
  camera_->FocusOnObject(object, kObjectTransitionSeconds);
  return true;
}

void FocusTargetService::FocusOn(const std::shared_ptr<engine::GameObject>& object) {
  if (!engine::IsAlive(object)) return;
  Frame(object);
  // An object that is already the marker or the last item needs no selection call.
  if (!IsPrimaryOrLast(object)) AdjustSelection(object);
}

void FocusTargetService::FocusOnObjects(const std::vector<std::shared_ptr<engine::GameObject>>& objects) {
  auto present = Present(objects);
  if (present.empty()) return;
  if (auto bounds = RendererBoundsOf(present)) {
    camera_->FocusOnBounds(*bounds, false);
    return;
  }
  // Nothing is drawn: a small box round the objects' positions.
  engine::Bounds box(present.front()->transform().GetPosition(),
                     engine::Vector3(kEmptyBoxSize, kEmptyBoxSize, kEmptyBoxSize));
  // One object gives the 0.01 cube itself; a second one 3 units along x stretches it to 3.005.
  for (const auto& object : present) box.Encapsulate(object->transform().GetPosition());
  camera_->FocusOnBounds(box, false);
}

void FocusTargetService::FocusWholeModel() {
  auto root = objects_->ModelRoot();
  if (!engine::IsAlive(root)) return;
  // A model with nothing drawn leaves the camera where it is.
  if (auto bounds = RendererBoundsOf({root})) camera_->FocusOnBounds(*bounds, false);
}

bool FocusTargetService::TryStoredView(const std::shared_ptr<engine::GameObject>& object) {
  auto record = RecordOf(*object);
  // Position and rotation are needed together; a record with just one of them counts as having no
  // stored view.
  if (!record || !record->CameraPosition || !record->CameraRotation) return false;
  // Framed round the structure only while a panel covers part of the view.
  std::optional<engine::Vector3> pivot;
  if (screenOffsetX_ > 0.0f || screenOffsetY_ > 0.0f) {
    // A marker is framed by its position, a structure by the centre of what it draws, or by its
    // position when it draws nothing.
    if (MarkerTag::IsMarker(object.get())) {
      pivot = object->transform().GetPosition();
    } else if (auto bounds = RendererBoundsOf({object})) {
      pivot = bounds->center;
    } else {
      pivot = object->transform().GetPosition();
    }
  }
  const auto& p = *record->CameraPosition;
  const auto& q = *record->CameraRotation;
  // The stored quaternion is normalised because a rotation needs unit length. The last two
  // arguments ask for framing by turning the camera, not by shifting it, and say that the position
  // has not been adapted to the view yet.
  camera_->MoveTo(engine::Vector3(p.x, p.y, p.z), engine::Quaternion(q.x, q.y, q.z, q.w).Normalized(), pivot, false,
                  kStoredViewDurationScale, false, false);
  return true;
}

void FocusTargetService::AdjustSelection(const std::shared_ptr<engine::GameObject>& object) {
  auto record = RecordOf(*object);
  // The record's type can mark an object as a marker even when the object itself is not tagged as
  // one.
  if (MarkerTag::IsMarker(object.get()) || (record && MarkerTag::TypeListHasMarkerWord(record->Type))) {
    selection_->AddToSelection(object);
  } else {
    selection_->Select(object);
  }
}

bool FocusTargetService::IsPrimaryOrLast(const std::shared_ptr<engine::GameObject>& object) const {
  if (selectedSet_->Marker() == object) return true;
  auto items = selectedSet_->Items();
  return !items.empty() && items.back() == object;
}

StructureRecordPtr FocusTargetService::RecordOf(const engine::GameObject& object) const {
  // The record on the object wins; the catalogue is searched by the object's name only when there
  // is none.
  if (auto record = StructureComponent::RecordOf(&object)) return record;
  return catalog_ ? catalog_->Find(object.GetName()) : nullptr;
}

void FocusTargetService::SetVerticalOffset(float y) {
  // A vertical offset replaces an earlier horizontal one, so the two setters do not add up.
  screenOffsetX_ = 0.0f;
  screenOffsetY_ = CameraMath::CleanOffset(y);
  camera_->SetScreenOffset(0.0f, screenOffsetY_);
}

void FocusTargetService::SetScreenOffset(float x, float y) {
  // Cleaned before it is kept, so the tests in TryStoredView never see NaN, infinity or a negative
  // offset.
  screenOffsetX_ = CameraMath::CleanOffset(x);
  screenOffsetY_ = CameraMath::CleanOffset(y);
  camera_->SetScreenOffset(screenOffsetX_, screenOffsetY_);
}

void FocusTargetService::SetViewportInsets(float left, float bottom) {
  // Insets change the camera's viewport and are not kept here, so they play no part in the choice
  // of a pivot.
  camera_->SetViewportInsets(CameraMath::CleanOffset(left), CameraMath::CleanOffset(bottom));
}

void FocusTargetService::MoveTo(engine::Vector3 position, engine::Quaternion rotation,
                                std::optional<engine::Vector3> pivot, bool immediate, float durationScale,
                                bool frameByTranslation, bool positionAlreadyFramed) {
  camera_->MoveTo(position, rotation, pivot, immediate, durationScale, frameByTranslation, positionAlreadyFramed);
}

}  // namespace velmora
