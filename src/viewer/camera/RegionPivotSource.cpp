/*
 * Decides whether the current content is shown by region and places a pivot at the centre of what
 * the camera sees. IsReady only reads the content id, and Pivot does not consult it, so asking
 * first is up to the caller. Each Pivot call invalidates the object handed out by the one before.
 */
#include "viewer/camera/RegionPivotSource.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/scene/GeometryUtility.h"
#include "engine/scene/Renderer.h"

namespace velmora {

bool RegionPivotSource::IsReady() {
  const std::string& contentId = keyState_->ContentId();
  if (engine::text::IsBlank(contentId)) return false;
  if (engine::text::Contains(contentId, kRegionWord, engine::text::StringComparison::OrdinalIgnoreCase)) return true;
  for (auto id : kWholeBodyContentIds) {
    if (contentId == id) return true;
  }
  return false;
}

std::shared_ptr<engine::Transform> RegionPivotSource::Pivot() {
  // Released ahead of the early returns, so a call that ends in nullptr leaves no old pivot
  // behind.
  pivot_.Release();
  auto camera = engine::IsAlive(camera_) ? camera_ : engine::Camera::Main();
  if (!camera) return nullptr;
  auto planes = engine::GeometryUtility::CalculateFrustumPlanes(*camera);
  std::optional<engine::Bounds> visible;
  for (const auto& renderer : engine::Runtime::Current().GetScene().FindObjectsOfType<engine::Renderer>()) {
    if (!renderer->IsActiveAndEnabled()) continue;
    auto bounds = renderer->GetBounds();
    if (!engine::GeometryUtility::TestPlanesAABB(planes, bounds)) continue;
    // The first hit starts the box, since an empty box at the origin would pull the centre towards
    // it. Spans 0..2 and 6..10 on one axis join to 0..10, centre 5.
    if (visible) {
      visible->Encapsulate(bounds);
    } else {
      visible = bounds;
    }
  }
  if (!visible) return nullptr;
  return pivot_.Replace(visible->center);
}

}  // namespace velmora
