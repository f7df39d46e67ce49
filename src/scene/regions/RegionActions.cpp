/*
 * Shows the structures linked to a given one and can hide them again later. Showing first has the
 * navigator load the content packages of linked structures that are absent, then switches on the
 * inactive linked objects and remembers exactly those in shown_. Hiding works from that memory
 * alone, so linked objects that were already visible at the time of showing are left as they are,
 * and hiding without an earlier show does nothing.
 */
#include "scene/regions/RegionActions.h"

#include <algorithm>
#include <unordered_set>

#include "scene/info/StructureInfoLoader.h"

namespace velmora {

RegionActions::RegionActions(std::shared_ptr<ILinkedObjectProvider> linked,
                             std::shared_ptr<IRegionSetNavigator> navigator, std::shared_ptr<StructureCatalog> catalog,
                             std::shared_ptr<ILinkedVisibility> steps,
                             std::shared_ptr<IVisibilityChangeNotifier> notifier)
    : linked_(std::move(linked)),
      navigator_(std::move(navigator)),
      catalog_(std::move(catalog)),
      steps_(std::move(steps)),
      notifier_(std::move(notifier)) {}

bool RegionActions::HasRelatedStructures(const std::shared_ptr<engine::GameObject>& structure) {
  return !linked_->GetLinkedNames(structure).empty();
}

engine::Task<void> RegionActions::ShowRelatedStructuresAsync(std::shared_ptr<engine::GameObject> structure) {
  auto self = engine::KeepAlive(this);
  auto names = linked_->GetLinkedNames(structure);
  if (names.empty()) co_return;

  std::unordered_set<std::string> present;
  for (const auto& object : linked_->GetLinkedObjects(structure)) present.insert(object->GetName());
  std::vector<std::string> packages;
  for (const auto& name : names) {
    if (present.contains(name)) continue;
    auto record = catalog_->Find(name);
    if (!record) continue;
    // Two absent structures whose groups strip to the same text ask for that package once.
    std::string package = StructureInfoLoader::StripSideSuffix(record->Group);
    if (!package.empty() && std::find(packages.begin(), packages.end(), package) == packages.end()) {
      packages.push_back(std::move(package));
    }
  }
  if (!packages.empty()) co_await navigator_->ShowTypesAsync(packages, {});
  // The structure can be destroyed while the load is awaited, so it is checked before its address
  // becomes a key in shown_.
  if (!engine::IsAlive(structure)) co_return;

  steps_->Record();
  auto& shown = shown_[structure.get()];
  // The links are resolved afresh because the load may have added objects that the first lookup
  // did not find.
  for (const auto& object : linked_->GetLinkedObjects(structure)) {
    if (object->ActiveSelf()) continue;
    object->SetActive(true);
    shown.push_back(object);
  }
  notifier_->NotifyVisibilityChanged();
}

engine::Task<void> RegionActions::HideRelatedStructuresAsync(std::shared_ptr<engine::GameObject> structure) {
  auto found = shown_.find(structure.get());
  if (found == shown_.end()) co_return;
  // The list holds weak references, so objects that went away since the show are passed over.
  for (const auto& weak : found->second) {
    auto object = weak.lock();
    if (engine::IsAlive(object) && object->ActiveSelf()) object->SetActive(false);
  }
  shown_.erase(found);
  notifier_->NotifyVisibilityChanged();
}

}  // namespace velmora
