/*
 * Name, tag and transform are read through the owning object, with fixed fallbacks when there is
 * no owner. Destruction runs the hook first, while the component is not yet marked destroyed, then
 * marks it and detaches it from its object.
 */
#include "engine/core/Component.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
// The getters return references, so their fallbacks must outlive the call.
const std::string kEmptyName;
const std::string kUntagged = "Untagged";
}  // namespace

const std::string& Component::GetName() const { return owner_ ? owner_->GetName() : kEmptyName; }

void Component::SetName(std::string name) {
  if (owner_) owner_->SetName(std::move(name));
}

std::shared_ptr<Transform> Component::GetTransform() const { return owner_ ? owner_->GetTransform() : nullptr; }

const std::string& Component::GetTag() const { return owner_ ? owner_->GetTag() : kUntagged; }

bool Component::CompareTag(const std::string& tag) const { return GetTag() == tag; }

void Component::DestroyNow() {
  if (IsDestroyed()) return;
  if (dynamic_cast<Transform*>(this) != nullptr && owner_ && !owner_->IsDestroyed()) {
    Debug::LogError("A transform cannot be destroyed on its own; destroy its object instead.");
    return;
  }
  // Removal from the owner may drop the last other reference; this one keeps the component alive
  // until the method ends.
  auto keep = shared_from_this();
  OnDestroying();
  MarkDestroyed();
  if (owner_ && !owner_->IsDestroyed()) owner_->RemoveComponent(this);
}

}  // namespace engine
