#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Container.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/scene/Material.h"
#include "engine/scene/Renderer.h"
#include "engine/ui/canvas/Graphic.h"
#include "scene/services/ISceneObjectRegistry.h"
#include "scene/structures/StructureCatalog.h"
#include "scene/visibility/IVisibilityChangeNotifier.h"
#include "viewer/colour/IColourCodingMode.h"
#include "viewer/selection/ISelectedSet.h"

namespace velmora {

// Colour coding as a scene component. Switching it on records a visibility
// step and gives every chosen structure (the group of the target or of the
// first selected item, else every enabled renderer of the model) untextured
// copies of its materials in one flat colour: the hash of its normalised
// name, brightened or darkened by a random factor in [1 - spread, 1 + spread].
// Switching off (also when the recorded step is undone) puts the original
// arrays back and destroys the copies. An optional indicator graphic shows
// the state.
class ColourCodingMode : public engine::MonoBehaviour, public IColourCodingMode {
 public:
  using Interfaces = engine::Interfaces<IColourCodingMode>;
  using Deps = engine::Inject<ISelectedSet, StructureCatalog, ISceneObjectRegistry, IVisibilityChangeNotifier>;
  // The colour and texture properties the copies set and clear.
  static constexpr std::array<std::string_view, 2> kColourProperties = {"_Color", "_BaseColor"};
  static constexpr std::array<std::string_view, 2> kTextureProperties = {"_MainTex", "_BaseMap"};

  void Construct(std::shared_ptr<ISelectedSet> selectedSet, std::shared_ptr<StructureCatalog> catalog,
                 std::shared_ptr<ISceneObjectRegistry> objectRegistry,
                 std::shared_ptr<IVisibilityChangeNotifier> visibilityNotifier);

  void Start() override { UpdateIndicator(); }
  void OnDestroy() override { RestoreOriginalMaterials(); }

  bool IsEnabled() const override { return isEnabled_; }
  void Toggle() override;
  void Enable() override;
  void Disable() override;
  void EnableForGroupOf(const std::shared_ptr<engine::GameObject>& target) override;
  void SyncWithHistory() override;

  void SetIndicator(std::shared_ptr<engine::canvas::Graphic> indicator) { indicator_ = std::move(indicator); }
  float Spread() const { return spread_; }
  void SetSpread(float spread) { spread_ = spread; }
  engine::Color OnColour() const { return onColour_; }
  engine::Color OffColour() const { return offColour_; }
  // The random source of the brightness factor: a float in [min, max], both
  // ends included (the engine's random range).
  void SetRandomRange(std::function<float(float min, float max)> range) { randomRange_ = std::move(range); }

  // The base colour of a normalised name, times the factor 1 + random(-spread, spread).
  engine::Color ColourForName(std::string_view text);
  std::string GroupKeyOf(const engine::GameObject& object) const;
  bool HasGroupKey(const engine::GameObject& object, std::string_view key) const;

 private:
  void UpdateIndicator();
  void ApplyColours(const std::vector<std::shared_ptr<engine::GameObject>>& objects);
  void RestoreOriginalMaterials();
  std::vector<std::shared_ptr<engine::Renderer>> EligibleRenderers() const;
  std::vector<std::shared_ptr<engine::GameObject>> ObjectsOfGroup(std::string_view key) const;

  std::shared_ptr<engine::canvas::Graphic> indicator_;
  float spread_ = 0.15f;
  engine::Color onColour_{0.529f, 0.815f, 0.655f, 1.0f};
  engine::Color offColour_{0, 0, 0, 0};
  std::shared_ptr<ISelectedSet> selectedSet_;
  std::shared_ptr<StructureCatalog> catalog_;
  std::shared_ptr<ISceneObjectRegistry> objectRegistry_;
  std::shared_ptr<IVisibilityChangeNotifier> visibilityNotifier_;
  std::optional<std::string> pendingGroupKey_;
  std::unordered_map<std::shared_ptr<engine::Renderer>, std::vector<std::shared_ptr<engine::Material>>>
      originalMaterials_;
  bool isEnabled_ = false;
  std::optional<int> depthAtEnable_;
  std::function<float(float, float)> randomRange_;
};

}  // namespace velmora
