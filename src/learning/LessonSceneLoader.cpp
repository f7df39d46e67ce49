/*
 * Replaces the content of the shared scene with a lesson's parts. LoadPartsAsync runs the steps in
 * order: it clears the model root, awaits the load, sets the region key and reframes the camera.
 * The key and the framing come after the await, so a load that throws or is cancelled reaches
 * neither.
 */
#include "learning/LessonSceneLoader.h"

#include <set>

#include "engine/core/Text.h"
#include "engine/core/Transform.h"
#include "scene/records/SceneOpenRequest.h"
#include "scene/regions/RegionKeys.h"

namespace velmora::learning {

namespace text = engine::text;

void LessonSceneLoader::ClearModelRoot(ISceneFacade& scene) {
  const auto& objects = scene.Model().Objects();
  auto root = objects ? objects->ModelRoot() : nullptr;
  if (!engine::IsAlive(root)) return;
  // Collected first: detaching changes the child list.
  const auto children = root->transform().Children();
  for (const auto& child : children) {
    if (!engine::IsAlive(child)) continue;
    // Detached at once, so that name lookups no longer find the dying part.
    child->transform().SetParent(static_cast<engine::Transform*>(nullptr), false);
    engine::Object::Destroy(child);
  }
}

// Names without a record or regions are skipped, so they do not prevent a match. Records with
// "Leg" and "leg" share one region and give "leg"; "leg, arm" makes two, so the default key is
// returned.
std::string LessonSceneLoader::RegionKeyOf(const std::vector<std::string>& names, const StructureCatalog* structures) {
  std::set<std::string, text::IgnoreCaseLess> regions;
  for (const auto& name : names) {
    auto record = structures ? structures->Find(name) : nullptr;
    if (!record || text::IsBlank(record->Regions)) continue;
    for (auto& word : text::Split(record->Regions, ',', text::SplitTrim | text::SplitRemoveEmpty)) {
      regions.insert(text::ToLower(word));
    }
  }
  return regions.size() == 1 ? *regions.begin() : RegionKeys::Default();
}

engine::Task<void> LessonSceneLoader::LoadPartsAsync(std::shared_ptr<ISceneFacade> scene,
                                                     std::vector<std::string> parts,
                                                     std::shared_ptr<StructureCatalog> structures,
                                                     std::function<void(float)> progress,
                                                     engine::CancellationToken token) {
  // An empty list returns before the clearing, so the scene keeps what it shows.
  if (parts.empty()) co_return;
  ClearModelRoot(*scene);
  auto& loader = *scene->Loading().Loader();
  // Only while this load runs; the subscription ends with it.
  engine::EventSubscription reports;
  // Without a progress callback there is no subscription, and the Reset below has nothing to end.
  if (progress) reports = loader.LoadProgressChanged().Subscribe(progress);
  co_await loader.LoadAsync(SceneOpenRequest(text::Join(parts, "+"), {}, false, false, false), token);
  reports.Reset();
  if (const auto& keys = scene->Model().KeyState()) keys->SetRegionKey(RegionKeyOf(parts, structures.get()));
  ResetCameraFraming(*scene);
}

// Each service is optional: a missing pivot, camera or focus skips its own step and the others
// still run.
void LessonSceneLoader::ResetCameraFraming(ISceneFacade& scene) {
  if (const auto& pivot = scene.Camera().Pivot()) pivot->ResetPivot();
  if (const auto& camera = scene.Camera().Camera()) {
    camera->ResetCameraView();
    camera->RecomputePivot();
  }
  if (const auto& focus = scene.Focus().Focus()) focus->FocusWholeModel();
}

}  // namespace velmora::learning
