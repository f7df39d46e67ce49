#include "viewer/camera/OwnedPivotObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace velmora {

std::shared_ptr<engine::Transform> OwnedPivotObject::Replace(engine::Vector3 position) {
  Release();
  current_ = engine::GameObject::Create(std::string(name_))->GetTransform();
  current_->SetPosition(position);
  return current_;
}

void OwnedPivotObject::Release() {
  auto current = std::move(current_);
  current_.reset();
  // The runtime may be gone already when the container lets its services go.
  if (engine::Runtime::HasCurrent() && engine::IsAlive(current)) engine::Object::Destroy(current->GetGameObject());
}

}  // namespace velmora
