/*
 * Works out the pivot anew at each GetPivot call; the fallback object is created on first need and
 * destroyed with the service.
 */
#include "viewer/camera/CameraPivotService.h"

#include "engine/core/GameObject.h"

namespace velmora {

namespace {

constexpr std::string_view kFallbackName = "CameraPivotFallback";

}  // namespace

std::shared_ptr<engine::Transform> CameraPivotService::GetPivot() {
  if (engine::IsAlive(explicitPivot_)) return explicitPivot_;
  for (const auto& source : sources_) {
    if (!source->IsReady()) continue;
    if (auto pivot = source->Pivot(); engine::IsAlive(pivot)) {
      currentPivot_ = pivot;
      return pivot;
    }
    // Only the first ready source is asked: when its pivot is gone, the fallback is used, not a
    // later source.
    break;
  }
  if (!engine::IsAlive(fallbackPivot_)) {
    fallbackPivot_ = engine::GameObject::Create(std::string(kFallbackName))->GetTransform();
  }
  return fallbackPivot_;
}

void CameraPivotService::OnDestroy() {
  if (fallbackPivot_) engine::Object::Destroy(fallbackPivot_->GetGameObject());
}

}  // namespace velmora
