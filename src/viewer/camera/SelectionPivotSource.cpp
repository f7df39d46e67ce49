#include "viewer/camera/SelectionPivotSource.h"

#include "viewer/selection/MarkerTag.h"

namespace velmora {

std::shared_ptr<engine::Transform> SelectionPivotSource::Pivot() {
  pivot_.Release();
  auto items = selectedSet_->Items();
  if (items.empty() || !engine::IsAlive(items.back())) return nullptr;
  const auto& last = items.back();
  auto bounds = MarkerTag::BoundsWithoutMarkers({last});
  // A structure that draws nothing turns round its own position.
  return pivot_.Replace(bounds ? bounds->center : last->transform().GetPosition());
}

}  // namespace velmora
