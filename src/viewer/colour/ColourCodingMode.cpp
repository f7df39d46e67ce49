/*
 * Swaps the material arrays of chosen renderers for flat-coloured copies and later swaps them
 * back. Enable picks the objects and ApplyColours remembers their arrays in originalMaterials_;
 * Disable and OnDestroy both end in RestoreOriginalMaterials, which empties that map again.
 * Construct has to run before Enable, which uses the injected services without checking them.
 */
#include "viewer/colour/ColourCodingMode.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <utility>

#include "engine/core/Mathf.h"
#include "viewer/colour/ColourCodingNames.h"

namespace velmora {

namespace {

// The engine's random range: a float in [min, max], both ends included.
float EngineRandomRange(float min, float max) {
  static std::mt19937 generator{std::random_device{}()};
  // The distribution is half-open, so its upper bound is moved one float up to make max reachable;
  // the clamp brings a result on the widened bound back to max.
  std::uniform_real_distribution<float> distribution(min, std::nextafter(max, std::numeric_limits<float>::max()));
  return std::clamp(distribution(generator), min, max);
}

}  // namespace

void ColourCodingMode::Construct(std::shared_ptr<ISelectedSet> selectedSet, std::shared_ptr<StructureCatalog> catalog,
                                 std::shared_ptr<ISceneObjectRegistry> objectRegistry,
                                 std::shared_ptr<IVisibilityChangeNotifier> visibilityNotifier) {
  selectedSet_ = std::move(selectedSet);
  catalog_ = std::move(catalog);
  objectRegistry_ = std::move(objectRegistry);
  visibilityNotifier_ = std::move(visibilityNotifier);
}

void ColourCodingMode::Toggle() {
  if (isEnabled_) {
    Disable();
  } else {
    Enable();
  }
}

void ColourCodingMode::Enable() {
  // Colouring again while on would copy the copies and lose the first ones.
  if (isEnabled_) return;
  // Taking the key also clears it, so a group asked for through EnableForGroupOf counts for this
  // one switch-on, and a later plain Enable goes by the selection again.
  auto key = std::exchange(pendingGroupKey_, std::nullopt);
  // Read before the step is recorded, so that SyncWithHistory can tell when that step is gone.
  depthAtEnable_ = visibilityNotifier_->StepCount();
  visibilityNotifier_->RecordStep();
  isEnabled_ = true;
  UpdateIndicator();

  std::vector<std::shared_ptr<engine::GameObject>> objects;
  auto items = selectedSet_->Items();
  // A pending key wins over the selection. An empty one counts too: it matches no object, and the
  // whole model is not used instead.
  if (key) {
    objects = ObjectsOfGroup(*key);
  } else if (items.empty()) {
    for (const auto& renderer : EligibleRenderers()) objects.push_back(renderer->GetGameObject());
  } else {
    // When the first item is destroyed the key is empty, HasGroupKey refuses it for every object,
    // and the mode is on with nothing coloured.
    objects = ObjectsOfGroup(engine::IsAlive(items.front()) ? GroupKeyOf(*items.front()) : std::string());
  }
  ApplyColours(objects);
}

void ColourCodingMode::Disable() {
  isEnabled_ = false;
  depthAtEnable_.reset();
  UpdateIndicator();
  RestoreOriginalMaterials();
}

void ColourCodingMode::EnableForGroupOf(const std::shared_ptr<engine::GameObject>& target) {
  if (isEnabled_) {
    Disable();
    return;
  }
  // A missing or destroyed target sets no key, so Enable falls back to the selection or the whole
  // model.
  if (engine::IsAlive(target)) pendingGroupKey_ = GroupKeyOf(*target);
  Enable();
}

void ColourCodingMode::SyncWithHistory() {
  if (!depthAtEnable_ || !isEnabled_) return;
  // If the count was 4 at the start and 5 after the recorded step, undoing that step brings it
  // back to 4, and 4 >= 4 ends the mode.
  if (*depthAtEnable_ >= visibilityNotifier_->StepCount()) Disable();
}

void ColourCodingMode::UpdateIndicator() {
  if (engine::IsAlive(indicator_)) indicator_->SetColor(isEnabled_ ? onColour_ : offColour_);
}

void ColourCodingMode::ApplyColours(const std::vector<std::shared_ptr<engine::GameObject>>& objects) {
  for (const auto& object : objects) {
    if (!engine::IsAlive(object)) continue;
    auto renderer = object->GetComponent<engine::Renderer>();
    if (!renderer) continue;
    // The first originals win.
    originalMaterials_.try_emplace(renderer, renderer->GetSharedMaterials());
    // Computed once per object, so all its slots share one hash and one random factor.
    engine::Color colour = ColourForName(ColourCodingNames::NormaliseForHash(object->GetName(), GroupKeyOf(*object)));
    std::vector<std::shared_ptr<engine::Material>> coloured;
    for (const auto& slot : renderer->GetSharedMaterials()) {
      // Empty slots stay in place as nulls, so the other copies keep their slot positions.
      if (!slot) {
        coloured.push_back(nullptr);
        continue;
      }
      // The slot's material may be shared with other renderers, so only a copy is changed.
      auto copy = std::make_shared<engine::Material>(*slot);
      for (auto property : kTextureProperties) {
        if (copy->HasProperty(property)) copy->SetTexture(property, nullptr);
      }
      for (auto property : kColourProperties) {
        if (copy->HasProperty(property)) copy->SetColor(property, colour);
      }
      coloured.push_back(std::move(copy));
    }
    renderer->SetSharedMaterials(std::move(coloured));
  }
}

void ColourCodingMode::RestoreOriginalMaterials() {
  for (const auto& [renderer, originals] : originalMaterials_) {
    if (!engine::IsAlive(renderer)) continue;
    for (const auto& material : renderer->GetSharedMaterials()) {
      // Only materials absent from the remembered array are destroyed; the originals are about to
      // be put back and must survive.
      if (material && std::find(originals.begin(), originals.end(), material) == originals.end()) {
        engine::Object::Destroy(material);
      }
    }
    renderer->SetSharedMaterials(originals);
  }
  // Without this, try_emplace would keep the old entries at the next switch-on and ignore arrays
  // changed in between.
  originalMaterials_.clear();
}

engine::Color ColourCodingMode::ColourForName(std::string_view text) {
  std::uint32_t h = ColourCodingNames::StringHash(text);
  float factor = 1.0f + (randomRange_ ? randomRange_(-spread_, spread_) : EngineRandomRange(-spread_, spread_));
  // Red, green and blue come from bits 16-23, 8-15 and 0-7; the top eight bits go unused. For h =
  // 0x00C86432 the bytes are 200, 100 and 50, and a factor of 1.1 gives about 0.863, 0.431 and
  // 0.216. A byte of 250 would reach 1.078 and is cut to 1.
  auto channel = [&](int shift) { return engine::Mathf::Clamp01(((h >> shift) & 255u) / 255.0f * factor); };
  return {channel(16), channel(8), channel(0), 1.0f};
}

std::string ColourCodingMode::GroupKeyOf(const engine::GameObject& object) const {
  // Only the first key decides how the name is normalised, while HasGroupKey accepts any of them:
  // an object typed "muscle, nerve" belongs to both groups but is always hashed as a muscle.
  auto keys = ColourCodingNames::GroupKeysOf(*catalog_, object.GetName());
  return keys.empty() ? std::string() : keys.front();
}

bool ColourCodingMode::HasGroupKey(const engine::GameObject& object, std::string_view key) const {
  if (key.empty()) return false;
  auto keys = ColourCodingNames::GroupKeysOf(*catalog_, object.GetName());
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::vector<std::shared_ptr<engine::Renderer>> ColourCodingMode::EligibleRenderers() const {
  std::vector<std::shared_ptr<engine::Renderer>> eligible;
  auto root = objectRegistry_->ModelRoot();
  if (!engine::IsAlive(root)) return eligible;
  // Inactive children are fetched as well, but the check below drops them, so hidden parts are not
  // coloured.
  for (auto& renderer : root->GetComponentsInChildren<engine::Renderer>(true)) {
    auto* object = renderer->GameObjectPtr();
    if (renderer->IsEnabled() && object && object->ActiveInHierarchy()) {
      eligible.push_back(std::move(renderer));
    }
  }
  return eligible;
}

std::vector<std::shared_ptr<engine::GameObject>> ColourCodingMode::ObjectsOfGroup(std::string_view key) const {
  std::vector<std::shared_ptr<engine::GameObject>> objects;
  for (const auto& renderer : EligibleRenderers()) {
    auto object = renderer->GetGameObject();
    if (object && HasGroupKey(*object, key)) objects.push_back(std::move(object));
  }
  return objects;
}

}  // namespace velmora
