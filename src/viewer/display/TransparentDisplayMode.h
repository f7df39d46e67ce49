#pragma once

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/scene/Collider.h"
#include "engine/scene/Material.h"
#include "engine/scene/Renderer.h"
#include "scene/services/IDisplayMode.h"

namespace velmora {

// The isolation look that draws the parts of the model that are not kept as
// a faint ghost: every active direct child of the root except the kept ones
// gets an enabled GhostMarker, its colliders (descendants too, inactive ones
// included) are disabled so that it cannot be picked, and its own renderer's
// slots all hold the one transparent material. Restore puts back exactly the
// remembered arrays and flags, skipping what was destroyed meanwhile.
class TransparentDisplayMode : public IDisplayMode {
 public:
  static constexpr int kMode = 1;

  // The template is copied to make the transparent material (the standard
  // shader's transparent recipe when it is missing); the opacity is clamped
  // to 0..1.
  TransparentDisplayMode(std::shared_ptr<engine::Material> templateMaterial, float opacity);

  int Mode() const override { return kMode; }
  void Apply(engine::Transform& root, const std::vector<std::shared_ptr<engine::GameObject>>& kept) override;
  void Restore(engine::Transform* root) override;

  float Opacity() const { return opacity_; }
  // The transparent material (created on first use, kept for the mode's life).
  const std::shared_ptr<engine::Material>& TransparentMaterial() const { return transparentMaterial_; }

 private:
  void RestoreState();
  std::shared_ptr<engine::Material> GetTransparentMaterial();

  std::shared_ptr<engine::Material> templateMaterial_;
  float opacity_;
  std::unordered_map<std::shared_ptr<engine::Renderer>, std::vector<std::shared_ptr<engine::Material>>>
      originalMaterials_;
  std::unordered_map<std::shared_ptr<engine::Collider>, bool> colliderStates_;
  std::unordered_set<std::shared_ptr<engine::GameObject>> ghostedObjects_;
  std::shared_ptr<engine::Material> transparentMaterial_;
};

}  // namespace velmora
