/*
 * Highlights structures by swapping the shared-material arrays of renderers, and keeps enough
 * records to undo every swap. The apply calls choose between dimming the other model parts through
 * ApplyVariant and marking the targets through AppendOverlay. Originals are remembered before a
 * variant goes on, and tinted copies are owned here until they come off. Dimming starts from
 * RestoreAll, so a remembered array does not include an overlay from an earlier highlight. Setting
 * changes rebuild the variants in place or apply the highlight anew from the selected set.
 */
#include "viewer/materials/MaterialVariantManager.h"

#include <algorithm>

#include "app/settings/SettingsKeys.h"
#include "engine/core/Text.h"
#include "scene/structures/StructureInfoComponent.h"
#include "viewer/display/GhostMarker.h"

namespace velmora {

namespace {

// Trimming and ignoring case let a name such as " skin of CHEST " match "Skin of chest".
bool IsExcludedName(std::string_view name) {
  auto trimmed = engine::text::TrimView(name);
  return std::any_of(MaterialVariantManager::kExcludedNames.begin(), MaterialVariantManager::kExcludedNames.end(),
                     [&](std::string_view excluded) { return engine::text::EqualsIgnoreCase(trimmed, excluded); });
}

}  // namespace

MaterialVariantManager::MaterialVariantManager(std::shared_ptr<ISelectedSet> selectedSet,
                                               std::shared_ptr<ISettingsService> settings,
                                               std::shared_ptr<IMaterialLibrary> materialLibrary,
                                               std::shared_ptr<engine::Material> overlayMaterial,
                                               std::shared_ptr<engine::Material> fallbackVariant,
                                               std::shared_ptr<engine::Material> fallbackVariantTheme1,
                                               std::shared_ptr<engine::Material> fallbackVariantTheme2,
                                               std::shared_ptr<ISceneObjectRegistry> objectRegistry)
    : selectedSet_(std::move(selectedSet)),
      settings_(std::move(settings)),
      materialLibrary_(std::move(materialLibrary)),
      objectRegistry_(std::move(objectRegistry)),
      overlayMaterial_(std::move(overlayMaterial)),
      fallbackVariant_(std::move(fallbackVariant)),
      fallbackVariantTheme1_(std::move(fallbackVariantTheme1)),
      fallbackVariantTheme2_(std::move(fallbackVariantTheme2)) {
  // The callback captures a bare this, so the subscription must end before the manager does;
  // Dispose sees to that.
  settingChanged_ = settings_->SettingChanged().Subscribe([this](const std::string& key) { OnSettingChanged(key); });
}

MaterialVariantManager::~MaterialVariantManager() { Dispose(); }

void MaterialVariantManager::Dispose() {
  // An explicit Dispose is followed by the one in the destructor, which must then do nothing.
  if (disposed_) return;
  disposed_ = true;
  // Unsubscribing comes first, so that no setting change can put a look back on after the restore.
  settingChanged_.Reset();
  RestoreAll();
}

// The tag decides first, then the record's name, then the object's own name, which still counts
// when a record exists under another name. A dead object is reported as not excluded, so callers
// check for life themselves.
bool MaterialVariantManager::IsExcludedFromVariants(const GameObjectPtr& object) {
  if (!engine::IsAlive(object)) return false;
  if (object->CompareTag(kExcludedTag)) return true;
  auto record = StructureInfoComponent::RecordOf(object.get());
  if (record && IsExcludedName(record->Name)) return true;
  return IsExcludedName(object->GetName());
}

std::vector<MaterialVariantManager::GameObjectPtr> MaterialVariantManager::ModelChildren() const {
  std::vector<GameObjectPtr> children;
  auto root = objectRegistry_->ModelRoot();
  if (!engine::IsAlive(root)) return children;
  for (const auto& child : root->transform().Children()) {
    if (engine::IsAlive(child) && child->ActiveInHierarchy()) children.push_back(child);
  }
  return children;
}

// Needs a live object: the exclusion test answers false for a dead one, and the ghost test then
// dereferences it. ModelChildren supplies only live ones.
void MaterialVariantManager::ApplyVariant(const GameObjectPtr& object) {
  if (IsExcludedFromVariants(object) || variantObjects_.contains(object) || GhostMarker::IsGhosted(*object)) return;
  auto renderer = object->GetComponent<engine::Renderer>();
  if (!renderer) return;
  // An array already remembered is kept, so a variant array can't take the place of the originals.
  auto [entry, inserted] = originalMaterials_.try_emplace(object, renderer->GetSharedMaterials());
  (void)inserted;
  renderer->SetSharedMaterials(BuildVariantMaterials(object, entry->second));
  variantObjects_.insert(object);
}

// Works from the remembered originals, not from what the renderer wears, so repeated builds do not
// pile up slots. Originals {A, B} give {tinted A, B, variant}; an empty array gives {variant}, and
// a null first slot stays null.
MaterialVariantManager::MaterialArray MaterialVariantManager::BuildVariantMaterials(const GameObjectPtr& object,
                                                                                    const MaterialArray& originals) {
  int theme = ThemeCode();
  auto variant = materialLibrary_->FindVariant(object->GetTag(), theme);
  if (!variant) variant = FallbackVariantMaterial(theme);
  if (originals.empty()) return {variant};
  MaterialArray result(originals.size() + 1);
  if (originals[0]) result[0] = CreateTintedCopy(*originals[0], object);
  std::copy(originals.begin() + 1, originals.end(), result.begin() + 1);
  result.back() = variant;
  return result;
}

std::shared_ptr<engine::Material> MaterialVariantManager::FallbackVariantMaterial(int themeCode) const {
  if (themeCode == 1) return fallbackVariantTheme1_;
  if (themeCode == 2) return fallbackVariantTheme2_;
  return fallbackVariant_;
}

std::shared_ptr<engine::Material> MaterialVariantManager::CreateTintedCopy(const engine::Material& source,
                                                                           const GameObjectPtr& owner) {
  // The tint goes on a copy because other renderers may share the source material.
  auto copy = std::make_shared<engine::Material>(source);
  if (copy->HasProperty(engine::Material::MainColorProperty)) {
    auto tint = materialLibrary_->FindTint(owner->GetTag(), ThemeCode());
    copy->SetMainColor(tint ? tint->GetMainColor() : engine::Color::White());
  }
  // The owner is held weakly, so this record does not keep a destroyed part's object in memory,
  // and RestoreAll can tell that the part is gone.
  ownedMaterials_.emplace(copy, owner);
  return copy;
}

void MaterialVariantManager::AppendOverlay(const GameObjectPtr& object) {
  if (!engine::IsAlive(object) || !overlayMaterial_) return;
  auto renderer = object->GetComponent<engine::Renderer>();
  if (!renderer) return;
  MaterialArray materials = renderer->GetSharedMaterials();
  // Compares by instance, so a second highlight of the same object adds no second overlay slot.
  if (std::find(materials.begin(), materials.end(), overlayMaterial_) == materials.end()) {
    materials.push_back(overlayMaterial_);
    renderer->SetSharedMaterials(std::move(materials));
  }
  overlaidObjects_.insert(object);
}

bool MaterialVariantManager::RemoveOverlay(const GameObjectPtr& object) {
  if (!engine::IsAlive(object)) {
    overlaidObjects_.erase(object);
    return false;
  }
  auto renderer = object->GetComponent<engine::Renderer>();
  if (!renderer) return false;
  // Only the overlay instance added here comes off: a structure's own
  // material that merely looks like it (same shader and colour) stays.
  MaterialArray materials = renderer->GetSharedMaterials();
  auto kept = std::remove(materials.begin(), materials.end(), overlayMaterial_);
  if (kept != materials.end()) {
    materials.erase(kept, materials.end());
    renderer->SetSharedMaterials(std::move(materials));
  }
  // True when the object was recorded as overlaid, whether or not a slot came off just now.
  return overlaidObjects_.erase(object) > 0;
}

// A dead object, or one that has lost its renderer, has nothing to restore, so only its records
// go.
void MaterialVariantManager::RestoreOriginals(const GameObjectPtr& object) {
  if (!engine::IsAlive(object)) {
    variantObjects_.erase(object);
    overlaidObjects_.erase(object);
    originalMaterials_.erase(object);
    return;
  }
  auto renderer = object->GetComponent<engine::Renderer>();
  if (!renderer) {
    variantObjects_.erase(object);
    originalMaterials_.erase(object);
    return;
  }
  if (auto entry = originalMaterials_.find(object); entry != originalMaterials_.end()) {
    // Must run before the originals are set, because it finds the tinted copies by reading the
    // array the renderer wears now.
    DestroyOwnedMaterials(*renderer);
    renderer->SetSharedMaterials(entry->second);
    originalMaterials_.erase(entry);
  }
  variantObjects_.erase(object);
}

void MaterialVariantManager::DestroyOwnedMaterials(const engine::Renderer& renderer) {
  for (const auto& material : renderer.GetSharedMaterials()) {
    // Only copies made here are in the map; originals, the overlay and library variants fail the
    // erase and are left alone.
    if (material && ownedMaterials_.erase(material) > 0) engine::Object::Destroy(material);
  }
}

void MaterialVariantManager::RestoreAll() {
  // The restore calls erase from these sets, so the loops walk copies of them.
  std::vector<GameObjectPtr> varied(variantObjects_.begin(), variantObjects_.end());
  for (const auto& object : varied) RestoreOriginals(object);
  std::vector<GameObjectPtr> overlaid(overlaidObjects_.begin(), overlaidObjects_.end());
  for (const auto& object : overlaid) RemoveOverlay(object);
  // RemoveOverlay keeps the record of a live object without a renderer, so clearing is still
  // needed after the loops.
  variantObjects_.clear();
  overlaidObjects_.clear();
  originalMaterials_.clear();
  // The tinted copies of parts destroyed while they wore them are on no live
  // renderer any more.
  for (auto it = ownedMaterials_.begin(); it != ownedMaterials_.end();) {
    if (!engine::IsAlive(it->second)) {
      engine::Object::Destroy(it->first);
      it = ownedMaterials_.erase(it);
    } else {
      ++it;
    }
  }
}

void MaterialVariantManager::ApplyHighlight(const GameObjectPtr& target) {
  if (!engine::IsAlive(target)) return;
  if (VariantsEnabled() && !IsExcludedFromVariants(target)) {
    GhostAllExcept(ModelChildren(), target);
  } else {
    // Earlier overlays stay until a caller restores.
    AppendOverlay(target);
  }
}

// The target stays untouched and stands out because the other children are dimmed.
void MaterialVariantManager::GhostAllExcept(const std::vector<GameObjectPtr>& children, const GameObjectPtr& target) {
  RestoreAll();
  if (IsExcludedFromVariants(target)) {
    AppendOverlay(target);
    return;
  }
  for (const auto& child : children) {
    if (child && child != target) ApplyVariant(child);
  }
}

// Restoring first means an empty list simply clears the highlight. With variants on, a mix of one
// excluded and one ordinary target dims the other parts, leaves the ordinary one as it is and
// overlays the excluded one. If all targets are excluded, nothing is dimmed.
void MaterialVariantManager::ApplyHighlightAll(const std::vector<GameObjectPtr>& targets) {
  RestoreAll();
  if (targets.empty()) return;
  bool allExcluded = std::all_of(targets.begin(), targets.end(), IsExcludedFromVariants);
  if (VariantsEnabled() && !allExcluded) {
    std::unordered_set<GameObjectPtr> targetSet(targets.begin(), targets.end());
    for (const auto& child : ModelChildren()) {
      if (!targetSet.contains(child)) ApplyVariant(child);
    }
    for (const auto& target : targets) {
      if (IsExcludedFromVariants(target)) AppendOverlay(target);
    }
  } else {
    for (const auto& target : targets) AppendOverlay(target);
  }
}

// Follows the same split as ApplyHighlightAll but does not ask the render toggle, so a group dims
// its surroundings even with variants off.
void MaterialVariantManager::ApplyGroupHighlight(const std::vector<GameObjectPtr>& targets) {
  RestoreAll();
  if (targets.empty()) return;
  if (std::all_of(targets.begin(), targets.end(), IsExcludedFromVariants)) {
    for (const auto& target : targets) AppendOverlay(target);
    return;
  }
  std::unordered_set<GameObjectPtr> targetSet(targets.begin(), targets.end());
  for (const auto& child : ModelChildren()) {
    if (!targetSet.contains(child)) ApplyVariant(child);
  }
  for (const auto& target : targets) {
    if (IsExcludedFromVariants(target)) AppendOverlay(target);
  }
}

// The result speaks only of the overlay: taking off a variant alone returns false.
bool MaterialVariantManager::RestoreHighlight(const GameObjectPtr& target) {
  if (!engine::IsAlive(target)) return false;
  RestoreOriginals(target);
  return RemoveOverlay(target);
}

void MaterialVariantManager::OnSettingChanged(const std::string& key) {
  if (key == SettingsChangeKeys::Theme) ReapplyVariants();
  // Starts again from the selected set, not from the targets of the last highlight call.
  if (key == SettingsChangeKeys::RenderToggle) ApplyHighlightAll(selectedSet_->Items());
}

// Rebuilds only the parts already dimmed, for the new theme. Nothing here changes variantObjects_,
// so it can be walked directly, and the old tinted copies are destroyed while the renderer still
// lists them.
void MaterialVariantManager::ReapplyVariants() {
  for (const auto& object : variantObjects_) {
    if (!engine::IsAlive(object)) continue;
    auto renderer = object->GetComponent<engine::Renderer>();
    auto entry = originalMaterials_.find(object);
    if (!renderer || entry == originalMaterials_.end()) continue;
    DestroyOwnedMaterials(*renderer);
    renderer->SetSharedMaterials(BuildVariantMaterials(object, entry->second));
  }
}

}  // namespace velmora
