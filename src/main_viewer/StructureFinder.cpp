/*
 * Looks structures up by name and relays selection changes to the sound player, the content
 * packages and its own listeners. Selecting by name goes through the selection service, so while
 * enabled the finder hears of its own selections by the same route as the user's.
 */
#include "main_viewer/StructureFinder.h"

#include "engine/core/Text.h"

namespace velmora {

StructureFinder::StructureFinder(std::shared_ptr<ISceneFacade> scene, std::shared_ptr<ISoundPlayer> sounds,
                                 std::shared_ptr<IContentPackages> packages,
                                 std::shared_ptr<IStructureObjectList> structures)
    : scene_(std::move(scene)),
      sounds_(std::move(sounds)),
      packages_(std::move(packages)),
      structures_(std::move(structures)) {}

void StructureFinder::Enable() {
  // The flag keeps a repeated call from subscribing again.
  if (subscribed_) return;
  auto& selection = *scene_->Selection().Selection();
  selectionChanged_ = selection.SelectionChanged().Subscribe(
      [this](std::shared_ptr<engine::GameObject> object) { OnSelectionChanged(object); });
  objectSelected_ = selection.ObjectSelected().Subscribe(
      [this](std::shared_ptr<engine::GameObject> object) { packages_->OnObjectSelected(object); });
  subscribed_ = true;
}

void StructureFinder::Disable() {
  if (!subscribed_) return;
  subscribed_ = false;
  selectionChanged_.Reset();
  objectSelected_.Reset();
}

void StructureFinder::OnSelectionChanged(const std::shared_ptr<engine::GameObject>& object) {
  if (!engine::IsAlive(object)) sounds_->Stop();
  // Passed on even when the object is null or destroyed, so listeners also learn that the
  // selection was cleared.
  structureSelected_.Invoke(object);
}

std::shared_ptr<engine::GameObject> StructureFinder::FindByName(std::string_view name) {
  // Without this check an empty name would match the first live object that has no name.
  if (name.empty()) return nullptr;
  for (const auto& object : structures_->StructureObjects()) {
    if (engine::IsAlive(object) && engine::text::EqualsIgnoreCase(object->GetName(), name)) return object;
  }
  return nullptr;
}

bool StructureFinder::SelectByName(std::string_view name, bool focus) {
  auto object = FindByName(name);
  // An unknown name leaves the current selection and the camera as they are.
  if (!object) return false;
  scene_->Selection().Selection()->Select(object);
  if (focus) scene_->Focus().Focus()->FocusOn(object);
  return true;
}

}  // namespace velmora
