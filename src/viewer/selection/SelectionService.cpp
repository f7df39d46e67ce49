/*
 * Carries out selection changes and keeps the selected set, the highlight, the structure info and
 * the camera pivot in step. A change first updates the set, then highlights from it, then shows
 * info, and raises its events after the set is up to date. Single selection replaces everything,
 * while multi-selection toggles one object at a time. The filtered and bulk forms share the same
 * helpers.
 */
#include "viewer/selection/SelectionService.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "scene/structures/StructureInfoComponent.h"
#include "viewer/selection/MarkerTag.h"

namespace velmora {

namespace {

bool PassesFilter(const std::shared_ptr<engine::GameObject>& object, SelectionFilterMode mode) {
  if (!engine::IsAlive(object)) return false;
  switch (mode) {
    case SelectionFilterMode::ActiveStructures:
      // Requires the object to be active along its whole parent chain and to have a structure
      // record.
      return object->ActiveInHierarchy() && StructureComponent::RecordOf(object.get()) != nullptr;
    case SelectionFilterMode::AnyObject:
    default:
      return true;
  }
}

}  // namespace

SelectionService::SelectionService(std::shared_ptr<ISelectedSet> selectedSet, std::shared_ptr<IOrbitCamera> camera,
                                   std::shared_ptr<IMaterialVariantService> materials,
                                   std::shared_ptr<IStructureInfoState> infoState,
                                   std::shared_ptr<IStructureInfoProvider> infoProvider,
                                   std::shared_ptr<ISettingsService> settings,
                                   std::shared_ptr<ICameraPivotService> pivotService)
    : selectedSet_(std::move(selectedSet)),
      camera_(std::move(camera)),
      materials_(std::move(materials)),
      infoState_(std::move(infoState)),
      infoProvider_(std::move(infoProvider)),
      settings_(std::move(settings)),
      pivotService_(std::move(pivotService)) {}

void SelectionService::Select(const std::shared_ptr<engine::GameObject>& object) {
  if (!engine::IsAlive(object)) return;
  // Read on every call, so a change of the setting applies to the next selection.
  if (settings_->GetMultiSelectMode()) {
    Toggle(object);
  } else {
    ReplaceWith(object);
  }
  camera_->RecomputePivot();
}

// Replaces the selection even in multi-select mode, and leaves the camera pivot alone.
void SelectionService::SelectOnly(const std::shared_ptr<engine::GameObject>& object) {
  if (!engine::IsAlive(object)) return;
  ReplaceWith(object);
}

void SelectionService::ReplaceWith(const std::shared_ptr<engine::GameObject>& object) {
  // Clearing first also releases the info state's lock; otherwise a shown group would make
  // ShowInfo do nothing.
  ClearAll();
  selectedSet_->Add(object);
  materials_->ApplyHighlight(object);
  ShowInfo(object);
  selectionChanged_.Invoke(object);
  objectSelected_.Invoke(object);
}

void SelectionService::Toggle(const std::shared_ptr<engine::GameObject>& object) {
  // A copy taken before the change, which tells whether this call adds or removes.
  auto items = selectedSet_->Items();
  bool removing = std::find(items.begin(), items.end(), object) != items.end();
  if (removing) {
    selectedSet_->Remove(object);
  } else {
    selectedSet_->Add(object);
  }
  materials_->ApplyHighlightAll(selectedSet_->Items());
  // Drops the info of an object just taken out; ShowInfoOfItems then fills it again from what is
  // left.
  infoState_->Clear();
  // Taking a structure out of the selection is not selecting it (listeners
  // play its sounds and show it).
  if (!removing) objectSelected_.Invoke(object);
  ShowInfoOfItems();
  // Null once the last item has been taken out.
  selectionChanged_.Invoke(LastItem());
}

void SelectionService::ClearSelection() {
  ClearAll();
  selectionChanged_.Invoke(nullptr);
  // The pivot service is optional. The reset comes before the recompute, so the camera works from
  // the reset state.
  if (pivotService_) pivotService_->ResetPivot();
  camera_->RecomputePivot();
}

void SelectionService::SetSelection(const std::vector<std::shared_ptr<engine::GameObject>>& objects) {
  ClearAll();
  for (const auto& object : objects) selectedSet_->Add(object);
  materials_->ApplyHighlightAll(selectedSet_->Items());
  ShowInfoOfItems();
  // An empty list, or one that leaves no items, clears the selection without raising this event.
  if (auto last = LastItem()) selectionChanged_.Invoke(last);
  camera_->RecomputePivot();
}

void SelectionService::SelectMany(const std::vector<std::shared_ptr<engine::GameObject>>& objects, bool clearFirst,
                                  SelectionFilterMode mode) {
  std::vector<std::shared_ptr<engine::GameObject>> kept;
  for (const auto& object : objects) {
    if (PassesFilter(object, mode)) kept.push_back(object);
  }
  // Filtering comes before clearing, so a request in which nothing passes leaves the current
  // selection untouched.
  if (kept.empty()) return;
  if (clearFirst) ClearAll();
  for (const auto& object : kept) selectedSet_->Add(object);
  materials_->ApplyHighlightAll(selectedSet_->Items());
  // Needed when clearFirst is false, as the info of the earlier selection is then still there and
  // may be locked.
  infoState_->Clear();
  ShowInfoOfItems();
  selectionChanged_.Invoke(LastItem());
  camera_->RecomputePivot();
}

void SelectionService::AddToSelection(const std::shared_ptr<engine::GameObject>& object) {
  if (!engine::IsAlive(object)) return;
  bool marker = MarkerTag::IsMarker(object.get());
  if (marker) {
    // The owner goes in first, so the marker's structure is selected and highlighted along with
    // it. A marker without an owning structure is added alone.
    if (auto owner = OwningStructure(object)) selectedSet_->Add(owner);
  }
  // Added before the highlight, so that the new structure is highlighted
  // with the rest rather than left out of it.
  selectedSet_->Add(object);
  materials_->ApplyHighlightAll(selectedSet_->Items());
  if (marker) {
    // A marker is focused as a pin and leaves the current structure info in place.
    infoState_->FocusPin(object);
  } else {
    ShowInfo(object);
  }
  selectionChanged_.Invoke(object);
  objectSelected_.Invoke(object);
}

// Walks up from the marker's parent and returns the nearest object that has a structure record and
// is not itself a marker. Null when the argument is no live marker or no such parent exists.
std::shared_ptr<engine::GameObject> SelectionService::OwningStructure(const std::shared_ptr<engine::GameObject>& marker) {
  if (!MarkerTag::IsMarker(marker.get())) return nullptr;
  for (auto parent = marker->transform().GetParent(); parent; parent = parent->GetParent()) {
    auto* object = parent->GameObjectPtr();
    // Nested markers are passed over, so a label inside a pin still finds the structure that holds
    // the pin.
    if (!object || object->CompareTag(MarkerTag::kTag)) continue;
    if (StructureComponent::RecordOf(object)) return parent->GetGameObject();
  }
  return nullptr;
}

// Raises no selection event itself; each caller raises its own once the new state is complete.
void SelectionService::ClearAll() {
  selectedSet_->Clear();
  materials_->RestoreAll();
  infoState_->Clear();
}

void SelectionService::ShowInfo(const std::shared_ptr<engine::GameObject>& object, bool onlyWithPins) {
  const std::string& name = object->GetName();
  auto records = infoProvider_->GetInfo(name);
  // With onlyWithPins set, an object without records does not replace the info already shown.
  if (onlyWithPins && records.empty()) return;
  infoState_->Show(name, object, std::move(records));
}

void SelectionService::ShowInfoOfItems() {
  // Each Show replaces the one before, so the last item that has pins stays as the current
  // structure. If A and B have pins and C has none, B remains.
  for (const auto& item : selectedSet_->Items()) {
    if (engine::IsAlive(item)) ShowInfo(item, true);
  }
}

// The most recently added item, or null when there is none; the marker does not count.
std::shared_ptr<engine::GameObject> SelectionService::LastItem() const {
  auto items = selectedSet_->Items();
  return items.empty() ? nullptr : items.back();
}

}  // namespace velmora
