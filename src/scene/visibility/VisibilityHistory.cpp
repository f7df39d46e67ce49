/*
 * Isolates structures on top of the notifier's undo steps. Isolate works out the kept objects,
 * saves the flags, records a step and applies a display mode to the model; EndIsolation puts the
 * modes and flags back. The step count noted at isolation links the two: UndoLastStep and
 * SyncWithStepCount compare it with the current count to tell when the isolation has to end.
 */
#include "scene/visibility/VisibilityHistory.h"

#include <algorithm>

#include "scene/structures/StructureInfoComponent.h"

namespace velmora {

VisibilityHistory::VisibilityHistory(std::shared_ptr<ISceneObjectRegistry> objects,
                                     std::shared_ptr<IVisibilityChangeNotifier> notifier,
                                     std::vector<std::shared_ptr<IDisplayMode>> modes,
                                     std::shared_ptr<IMaterialVariantService> materials,
                                     std::vector<std::shared_ptr<IStructureRule>> rules,
                                     std::shared_ptr<LayerMode> layerMode)
    : objects_(std::move(objects)),
      notifier_(std::move(notifier)),
      modes_(std::move(modes)),
      materials_(std::move(materials)),
      rules_(std::move(rules)),
      layerMode_(layerMode ? *layerMode : LayerMode::Hidden) {}

std::vector<std::shared_ptr<engine::GameObject>> VisibilityHistory::KeptWith(
    const std::vector<std::shared_ptr<engine::GameObject>>& objects) {
  std::vector<std::shared_ptr<engine::GameObject>> kept;
  auto add = [&](const std::shared_ptr<engine::GameObject>& object) {
    if (engine::IsAlive(object) && std::find(kept.begin(), kept.end(), object) == kept.end()) kept.push_back(object);
  };
  for (const auto& object : objects) {
    if (!engine::IsAlive(object)) continue;
    add(object);
    auto record = StructureInfoComponent::RecordOf(object.get());
    for (const auto& rule : rules_) {
      // The record is null for an object without a component, so rules must accept null. The loop
      // stops at the first match, which makes the order of rules_ matter.
      if (!rule->Matches(record.get())) continue;
      for (const auto& with : rule->Apply(object)) add(with);
      break;
    }
  }
  return kept;
}

IDisplayMode* VisibilityHistory::ChosenMode() const {
  for (const auto& mode : modes_) {
    if (mode->Mode() == static_cast<int>(layerMode_)) return mode.get();
  }
  // No mode has the wanted id, so the first one stands in.
  return modes_.empty() ? nullptr : modes_.front().get();
}

void VisibilityHistory::RestoreModes() {
  auto root = objects_->ModelRoot();
  // Every mode is restored, not just the chosen one, and gets null when there is no model root.
  for (const auto& mode : modes_) mode->Restore(root ? &root->transform() : nullptr);
}

void VisibilityHistory::Isolate(const std::vector<std::shared_ptr<engine::GameObject>>& objects) {
  if (objects.empty()) return;
  auto kept = KeptWith(objects);
  if (kept.empty()) return;
  // A second isolation replaces the first: the visibility before the first one is what comes back.
  if (!isolated_) beforeIsolation_ = ActiveStates::Capture(objects_->AllStructures());
  // Recorded before any flag changes, so undo returns to this state. With two earlier steps, the
  // count and isolationStep_ become 3.
  notifier_->RecordStep();
  isolationStep_ = notifier_->StepCount();
  isolated_ = true;
  RestoreModes();
  materials_->RestoreAll();
  auto root = objects_->ModelRoot();
  if (auto* mode = ChosenMode(); mode && root) {
    for (const auto& object : kept) {
      if (!object->ActiveSelf()) object->SetActive(true);
    }
    mode->Apply(root->transform(), kept);
  }
  notifier_->NotifyVisibilityChanged();
}

void VisibilityHistory::EndIsolation() {
  if (!isolated_) return;
  RestoreModes();
  if (beforeIsolation_) beforeIsolation_->Restore();
  beforeIsolation_.reset();
  // Cleared before the event, so a handler that calls SyncWithStepCount does nothing more.
  isolated_ = false;
  notifier_->NotifyVisibilityChanged();
}

void VisibilityHistory::SyncWithStepCount() {
  // With isolationStep_ at 3, a count of 2 means the isolation's step is gone; 3 or more leaves it
  // running.
  if (isolated_ && notifier_->StepCount() < isolationStep_) EndIsolation();
}

bool VisibilityHistory::UndoLastStep() {
  // Steps recorded during the isolation raise the count above isolationStep_ and are undone first,
  // leaving the isolation in place.
  if (isolated_ && notifier_->StepCount() == isolationStep_) {
    // Undoing the isolation's own step ends the isolation.
    EndIsolation();
    notifier_->UndoStep();
    return true;
  }
  return notifier_->UndoStep();
}

void VisibilityHistory::Reset() {
  RestoreModes();
  isolated_ = false;
  isolationStep_ = 0;
  beforeIsolation_.reset();
  notifier_->ClearSteps();
}

}  // namespace velmora
