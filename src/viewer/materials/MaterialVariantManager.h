#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/settings/ISettingsService.h"
#include "engine/core/Container.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Material.h"
#include "engine/scene/Renderer.h"
#include "scene/names/ChildNameRegistry.h"
#include "scene/services/IMaterialVariantService.h"
#include "scene/services/ISceneObjectRegistry.h"
#include "viewer/selection/ISelectedSet.h"

namespace velmora {

// The ids under which the scene installer binds the four highlight materials.
struct HighlightMaterialIds {
  static constexpr engine::FixedString kOverlay{"OverlayMaterial"};
  // The fallback variant for a light theme (any code but 1 and 2).
  static constexpr engine::FixedString kFallbackVariant{"VariantMaterialA"};
  // The fallback variants for theme codes 1 and 2.
  static constexpr engine::FixedString kFallbackVariantTheme1{"VariantMaterialB"};
  static constexpr engine::FixedString kFallbackVariantTheme2{"VariantMaterialC"};
};

// Makes picked structures stand out, in one of two looks:
//  - variant look: every other active top-level part of the loaded model has
//    its first material replaced by a tinted copy and one more slot holding
//    the variant material of its tag and the current theme; the highlighted
//    structures keep their own materials;
//  - overlay look: the overlay material is added as one more slot to the
//    highlighted structure itself.
// The render toggle setting picks the look; structures with the excluded tag
// or an excluded name always take the overlay. Only renderers' shared-material
// arrays are assigned, each change is recorded, and RestoreAll returns every
// recorded renderer to its remembered array (objects destroyed meanwhile are
// only dropped from the records). Parts ghosted by the transparent display
// mode (an enabled GhostMarker) and inactive parts never take variants.
class MaterialVariantManager : public IMaterialVariantService {
 public:
  // Objects with this tag never take the variant look.
  static constexpr std::string_view kExcludedTag = "HighlightOverlayOnly";
  // Structures (by record name, else by object name; compared ignoring case)
  // that never take the variant look: large covering surfaces, where dimming
  // everything else would hide what they cover.
  static constexpr std::array<std::string_view, 3> kExcludedNames = {"Skin of chest", "Skin of pelvis",
                                                                     "Galea aponeurotica"};

  using Deps = engine::Inject<ISelectedSet, ISettingsService, IMaterialLibrary,
                              engine::InjectId<engine::Material, HighlightMaterialIds::kOverlay>,
                              engine::InjectId<engine::Material, HighlightMaterialIds::kFallbackVariant>,
                              engine::InjectId<engine::Material, HighlightMaterialIds::kFallbackVariantTheme1>,
                              engine::InjectId<engine::Material, HighlightMaterialIds::kFallbackVariantTheme2>,
                              ISceneObjectRegistry>;
  MaterialVariantManager(std::shared_ptr<ISelectedSet> selectedSet, std::shared_ptr<ISettingsService> settings,
                         std::shared_ptr<IMaterialLibrary> materialLibrary,
                         std::shared_ptr<engine::Material> overlayMaterial,
                         std::shared_ptr<engine::Material> fallbackVariant,
                         std::shared_ptr<engine::Material> fallbackVariantTheme1,
                         std::shared_ptr<engine::Material> fallbackVariantTheme2,
                         std::shared_ptr<ISceneObjectRegistry> objectRegistry);
  ~MaterialVariantManager() override;

  void ApplyHighlight(const std::shared_ptr<engine::GameObject>& target) override;
  bool RestoreHighlight(const std::shared_ptr<engine::GameObject>& target) override;
  bool VariantsEnabled() override { return settings_->GetRenderToggle(); }
  void ApplyHighlightAll(const std::vector<std::shared_ptr<engine::GameObject>>& targets) override;
  void RestoreAll() override;
  void ApplyGroupHighlight(const std::vector<std::shared_ptr<engine::GameObject>>& targets) override;

  // Stops following the settings and takes every look off (also done when
  // the manager goes).
  void Dispose();

  static bool IsExcludedFromVariants(const std::shared_ptr<engine::GameObject>& object);

 private:
  using GameObjectPtr = std::shared_ptr<engine::GameObject>;
  using MaterialArray = std::vector<std::shared_ptr<engine::Material>>;

  int ThemeCode() { return settings_->GetTheme(); }
  // The active direct children of the model root, walked afresh.
  std::vector<GameObjectPtr> ModelChildren() const;
  void ApplyVariant(const GameObjectPtr& object);
  MaterialArray BuildVariantMaterials(const GameObjectPtr& object, const MaterialArray& originals);
  std::shared_ptr<engine::Material> FallbackVariantMaterial(int themeCode) const;
  std::shared_ptr<engine::Material> CreateTintedCopy(const engine::Material& source, const GameObjectPtr& owner);
  void AppendOverlay(const GameObjectPtr& object);
  bool RemoveOverlay(const GameObjectPtr& object);
  void RestoreOriginals(const GameObjectPtr& object);
  void DestroyOwnedMaterials(const engine::Renderer& renderer);
  void GhostAllExcept(const std::vector<GameObjectPtr>& children, const GameObjectPtr& target);
  void OnSettingChanged(const std::string& key);
  void ReapplyVariants();

  std::shared_ptr<ISelectedSet> selectedSet_;
  std::shared_ptr<ISettingsService> settings_;
  std::shared_ptr<IMaterialLibrary> materialLibrary_;
  std::shared_ptr<ISceneObjectRegistry> objectRegistry_;
  std::shared_ptr<engine::Material> overlayMaterial_;
  std::shared_ptr<engine::Material> fallbackVariant_;
  std::shared_ptr<engine::Material> fallbackVariantTheme1_;
  std::shared_ptr<engine::Material> fallbackVariantTheme2_;
  // A renderer's shared materials as they were before its first variant.
  std::unordered_map<GameObjectPtr, MaterialArray> originalMaterials_;
  std::unordered_set<GameObjectPtr> variantObjects_;
  std::unordered_set<GameObjectPtr> overlaidObjects_;
  // The tinted copies made here, with the part wearing each; destroyed when
  // they are taken off again (or when that part is gone).
  std::unordered_map<std::shared_ptr<engine::Material>, std::weak_ptr<engine::GameObject>> ownedMaterials_;
  engine::EventSubscription settingChanged_;
  bool disposed_ = false;
};

}  // namespace velmora
