/*
 * Keeps a renderer's material slots and property block and counts their changes in a revision
 * number. The shared setters store materials as given. GetMaterials swaps them for private copies
 * in the same slots, so GetSharedMaterials returns those copies from then on.
 */
#include "engine/scene/Renderer.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
  ++revision_;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
  } else {
    materials_[0] = std::move(material);
  }
  ++revision_;
}

const std::vector<std::shared_ptr<Material>>& Renderer::GetMaterials() {
  bool changed = false;
  for (auto& slot : materials_) {
    // A slot that already holds one of this renderer's copies is kept; otherwise each call would
    // copy again and yield names like "Wood (Instance) (Instance)". Null slots stay null.
    if (!slot || std::find(instances_.begin(), instances_.end(), slot.get()) != instances_.end()) continue;
    auto copy = std::make_shared<Material>(*slot);
    copy->SetName(slot->GetName() + " (Instance)");
    instances_.push_back(copy.get());
    slot = std::move(copy);
    changed = true;
  }
  // Forget copies no longer in a slot (their addresses may be reused).
  std::erase_if(instances_, [this](const Material* m) {
    return std::none_of(materials_.begin(), materials_.end(), [m](const auto& slot) { return slot.get() == m; });
  });
  if (changed) ++revision_;
  return materials_;
}

std::shared_ptr<Material> Renderer::GetMaterial() {
  const auto& materials = GetMaterials();
  return materials.empty() ? nullptr : materials[0];
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
  block_ = block;
  ++revision_;
}

Bounds Renderer::GetBounds() const {
  auto transform = GetTransform();
  if (!transform) return {};
  auto local = LocalBounds();
  if (!local) return Bounds(transform->GetPosition(), Vector3::Zero());
  return local->Transformed(transform->LocalToWorldMatrix());
}

// instances_ is not copied, so the clone's first GetMaterials copies each filled slot again
// instead of sharing the original's private copies.
void Renderer::CopyRendererTo(Renderer& copy) const {
  copy.SetEnabled(IsEnabled());
  copy.materials_ = materials_;
  copy.block_ = block_;
  copy.sortingOrder_ = sortingOrder_;
}

}  // namespace engine
