#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/scene/Material.h"
#include "engine/scene/MaterialPropertyBlock.h"

namespace engine {

// Base of everything that draws: an enabled flag, the material slots and a
// material property block. The shared materials are the renderer's slots
// as assigned (callers swap whole arrays and compare them by identity);
// GetMaterials replaces each slot, on first access, with a copy of its own
// ("<name> (Instance)") so that changing it affects this renderer only.
class Renderer : public Behaviour {
 public:
  const std::vector<std::shared_ptr<Material>>& GetSharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  // The first slot (null when there is none); setting it fills slot 0.
  std::shared_ptr<Material> GetSharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  int MaterialCount() const { return static_cast<int>(materials_.size()); }

  // This renderer's own copies of its materials, made on first access.
  const std::vector<std::shared_ptr<Material>>& GetMaterials();
  void SetMaterials(std::vector<std::shared_ptr<Material>> materials) { SetSharedMaterials(std::move(materials)); }
  std::shared_ptr<Material> GetMaterial();
  void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }

  // Copies the renderer's block into `block` (empty when none was set).
  void GetPropertyBlock(MaterialPropertyBlock& block) const { block = block_; }
  // Copies `block` into the renderer; an empty block removes it.
  void SetPropertyBlock(const MaterialPropertyBlock& block);
  bool HasPropertyBlock() const { return !block_.IsEmpty(); }

  // The world-space box round what the renderer draws; a zero-size box at
  // the object's position when it draws nothing.
  virtual Bounds GetBounds() const;

  int GetSortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  // Bumped when the material slots or the property block change.
  std::uint64_t Revision() const { return revision_; }

 protected:
  // The renderer's box in its object's space, when it has one.
  virtual std::optional<Bounds> LocalBounds() const { return std::nullopt; }
  // Copies the settings of this base into a clone.
  void CopyRendererTo(Renderer& copy) const;

 private:
  std::vector<std::shared_ptr<Material>> materials_;
  // The copies GetMaterials made, so that they are not copied again.
  std::vector<const Material*> instances_;
  MaterialPropertyBlock block_;
  int sortingOrder_ = 0;
  std::uint64_t revision_ = 0;
};

}  // namespace engine
