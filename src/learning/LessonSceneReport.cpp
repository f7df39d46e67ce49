/*
 * Measures what is under the model root and writes it as counts or as one log line. The methods
 * share one root lookup and one test for what draws, so the renderer count in the line follows the
 * same rule as CountVisibleRenderers. They only read the scene.
 */
#include "learning/LessonSceneReport.h"

#include <optional>

#include "engine/core/TextNumber.h"
#include "engine/core/Transform.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Renderer.h"

namespace velmora::learning {

namespace {

// Three decimals keep the line compact: 1.5 is written as "1.500".
std::string Number(float value) { return engine::text::ToFixed(value, 3); }

std::string Vector(const engine::Vector3& v) { return "(" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + ")"; }

std::shared_ptr<engine::GameObject> RootOf(ISceneFacade& scene) {
  const auto& objects = scene.Model().Objects();
  auto root = objects ? objects->ModelRoot() : nullptr;
  // A destroyed root counts as no root, so callers need only a null test.
  return engine::IsAlive(root) ? root : nullptr;
}

bool Draws(const engine::Renderer& renderer) {
  return renderer.IsEnabled() && renderer.GetGameObject()->ActiveInHierarchy();
}

}  // namespace

int LessonSceneReport::CountLoadedParts(ISceneFacade& scene) {
  auto root = RootOf(scene);
  return root ? root->transform().GetChildCount() : 0;
}

int LessonSceneReport::CountVisibleRenderers(ISceneFacade& scene) {
  auto root = RootOf(scene);
  if (!root) return 0;
  int count = 0;
  // The true argument brings in renderers on inactive objects as well; Draws then filters them
  // out.
  for (const auto& renderer : root->GetComponentsInChildren<engine::Renderer>(true)) {
    if (Draws(*renderer)) ++count;
  }
  return count;
}

std::string LessonSceneReport::Describe(ISceneFacade& scene, std::string_view label) {
  std::string line(label);
  auto root = RootOf(scene);
  if (!root) return line + ": " + std::string(kNoRoot);
  line += ": " + std::to_string(root->transform().GetChildCount()) + " parts";
  std::optional<engine::Bounds> bounds;
  int renderers = 0;
  for (const auto& renderer : root->GetComponentsInChildren<engine::Renderer>(true)) {
    if (!Draws(*renderer)) continue;
    ++renderers;
    // The first drawing renderer supplies the starting box. Starting from an empty box at the
    // origin would stretch the union to include the origin.
    if (bounds) bounds->Encapsulate(renderer->GetBounds());
    else bounds = renderer->GetBounds();
  }
  // Without bounds no renderer was drawn, so the line ends here and leaves out the camera details
  // too.
  if (!bounds) return line + ", no visible renderer";
  line += ", " + std::to_string(renderers) + " visible renderers, bounds centre " + Vector(bounds->center) + " size " +
          Vector(bounds->Size());
  if (auto camera = engine::Camera::Main()) {
    const auto transform = camera->GetTransform();
    const auto background = camera->GetBackgroundColor();
    line += ", camera at " + Vector(transform->GetPosition()) + " rotation " + Vector(transform->GetEulerAngles()) +
            " background (" + Number(background.r) + ", " + Number(background.g) + ", " + Number(background.b) + ", " +
            Number(background.a) + ")";
  } else {
    line += ", " + std::string(kNoCamera);
  }
  // The orbit target is added even when there is no main camera, since the two are looked up
  // separately.
  if (const auto& orbit = scene.Camera().Camera()) line += ", heading to " + Vector(orbit->TargetPosition());
  return line;
}

}  // namespace velmora::learning
