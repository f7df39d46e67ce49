/*
 * Picks the camera pivot from the anchors of the current region: the region key selects a list in
 * the registry, and the live anchor closest in angle to the ray through the middle of the view
 * wins. Nothing is cached, so each call follows the key and camera as they are at that moment.
 */
#include "scene/regions/RegionAnchorPivotSource.h"

#include "scene/regions/RegionKeys.h"

namespace velmora {

namespace {

constexpr float kTinyLength = 1e-5f;

}  // namespace

RegionAnchorPivotSource::RegionAnchorPivotSource(std::shared_ptr<RegionAnchorRegistry> registry,
                                                 std::shared_ptr<engine::Camera> camera,
                                                 std::shared_ptr<IRegionKeyState> keyState)
    : registry_(std::move(registry)), camera_(std::move(camera)), keyState_(std::move(keyState)) {}

std::vector<std::shared_ptr<engine::Transform>> RegionAnchorPivotSource::CurrentAnchors() {
  const std::string& key = keyState_->RegionKey();
  return registry_->GetAnchors(key.empty() ? RegionKeys::Default() : key);
}

bool RegionAnchorPivotSource::IsReady() { return !CurrentAnchors().empty(); }

std::shared_ptr<engine::Transform> RegionAnchorPivotSource::Pivot() {
  auto anchors = CurrentAnchors();
  if (anchors.empty() || !engine::IsAlive(camera_)) return nullptr;
  engine::Ray ray = camera_->ViewportPointToRay({0.5f, 0.5f, 0.0f});
  std::shared_ptr<engine::Transform> best;
  float bestAngle = 0;
  for (const auto& anchor : anchors) {
    if (!engine::IsAlive(anchor)) continue;
    engine::Vector3 toAnchor = anchor->GetPosition() - ray.origin;
    // An angle to a zero-length vector has no meaning, so an anchor at the ray's origin counts as
    // dead ahead, with angle 0.
    float angle = toAnchor.Magnitude() < kTinyLength || ray.direction.Magnitude() < kTinyLength
                      ? 0.0f
                      : engine::Vector3::Angle(toAnchor, ray.direction);
    // The strict comparison keeps the earlier anchor on a tie: angles 12, 5 and 5 select the
    // second.
    if (!best || angle < bestAngle) {
      best = anchor;
      bestAngle = angle;
    }
  }
  return best;
}

}  // namespace velmora
