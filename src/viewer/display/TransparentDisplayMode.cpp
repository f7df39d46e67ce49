/*
 * Ghosts the parts that are not kept by changing markers, colliders and materials, and remembers
 * what it changed in three containers. Apply fills them and RestoreState empties them, so they
 * describe one isolation at a time. The transparent material outlives the isolations and is shared
 * by every ghosted renderer.
 */
#include "viewer/display/TransparentDisplayMode.h"

#include <algorithm>

#include "engine/core/Mathf.h"
#include "viewer/display/GhostMarker.h"
#include "viewer/display/KeptTransforms.h"
#include "viewer/display/TransparentRecipe.h"

namespace velmora {

TransparentDisplayMode::TransparentDisplayMode(std::shared_ptr<engine::Material> templateMaterial, float opacity)
    : templateMaterial_(std::move(templateMaterial)), opacity_(engine::Mathf::Clamp01(opacity)) {}

void TransparentDisplayMode::Apply(engine::Transform& root,
                                   const std::vector<std::shared_ptr<engine::GameObject>>& kept) {
  // Undoes the previous isolation first; otherwise the ghost material and disabled colliders would
  // be remembered as the original state.
  RestoreState();
  auto keptTransforms = KeptTransforms(kept);
  auto transparent = GetTransparentMaterial();
  auto children = root.Children();
  for (const auto& child : children) {
    // Inactive children are skipped, so one activated during the isolation appears with its normal
    // look and colliders.
    if (!engine::IsAlive(child) || !child->ActiveInHierarchy() || keptTransforms.contains(&child->transform())) {
      continue;
    }
    auto marker = child->GetComponent<GhostMarker>();
    // Restoring only disables the marker, so a part ghosted before still has one to reuse.
    if (!marker) marker = child->AddComponent<GhostMarker>();
    marker->SetEnabled(true);
    ghostedObjects_.insert(child);
    // Ghosted parts cannot be picked.
    for (const auto& collider : child->GetComponentsInChildren<engine::Collider>(true)) {
      colliderStates_.try_emplace(collider, collider->IsEnabled());
      collider->SetEnabled(false);
    }
    auto renderer = child->GetComponent<engine::Renderer>();
    // With no material to be had, the part keeps its look but is still marked and cannot be
    // picked.
    if (renderer && transparent) {
      originalMaterials_.try_emplace(renderer, renderer->GetSharedMaterials());
      // One entry per existing slot, so each submesh slot is covered: three slots get the same
      // material three times, and an empty array gets one.
      std::size_t slots = std::max<std::size_t>(1, renderer->GetSharedMaterials().size());
      renderer->SetSharedMaterials(std::vector<std::shared_ptr<engine::Material>>(slots, transparent));
    }
  }
}

void TransparentDisplayMode::Restore(engine::Transform*) { RestoreState(); }

void TransparentDisplayMode::RestoreState() {
  for (const auto& [renderer, materials] : originalMaterials_) {
    if (engine::IsAlive(renderer)) renderer->SetSharedMaterials(materials);
  }
  originalMaterials_.clear();
  for (const auto& [collider, enabled] : colliderStates_) {
    if (engine::IsAlive(collider)) collider->SetEnabled(enabled);
  }
  colliderStates_.clear();
  for (const auto& object : ghostedObjects_) {
    if (!engine::IsAlive(object)) continue;
    // Disabling is enough, because GhostMarker::IsGhosted requires an enabled marker.
    if (auto marker = object->GetComponent<GhostMarker>()) marker->SetEnabled(false);
  }
  ghostedObjects_.clear();
}

// A failed creation is not remembered, so the next Apply tries again.
std::shared_ptr<engine::Material> TransparentDisplayMode::GetTransparentMaterial() {
  if (!transparentMaterial_) {
    if (templateMaterial_) {
      transparentMaterial_ = std::make_shared<engine::Material>(*templateMaterial_);
    } else {
      transparentMaterial_ = TransparentRecipe::Create(engine::Color(1, 1, 1, opacity_), "Ghost");
      if (!transparentMaterial_) return nullptr;
    }
  }
  // Keeps the template's red, green and blue but replaces its alpha with the mode's opacity.
  auto colour = transparentMaterial_->GetMainColor();
  colour.a = opacity_;
  transparentMaterial_->SetMainColor(colour);
  return transparentMaterial_;
}

}  // namespace velmora
