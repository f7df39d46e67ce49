#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Container.h"
#include "engine/core/MonoBehaviour.h"
#include "scene/regions/IRegionAnchorRegistry.h"

namespace velmora {

// The component of the viewer scene that holds the region anchors set in
// the scene: the trunk's and the head's, and each limb's anchors of the left
// and the right side. A limb's right-side list may be left empty: the right
// side then takes the scene objects named like the left anchors with the
// other side marker (the one nearest to the registry), or else the left
// anchors themselves. Side markers of anchor names: ".lt"/".rt", "-l"/"-r"
// and "_l"/"_r". The default key ("body", its side variants and every key
// starting with it) has all anchors.
class RegionAnchorRegistry : public engine::MonoBehaviour, public IRegionAnchorRegistry {
 public:
  using Interfaces = engine::Interfaces<IRegionAnchorRegistry>;
  using Anchors = std::vector<std::shared_ptr<engine::Transform>>;

  // The scene's lists (set before the component starts).
  void SetTrunkAnchors(Anchors anchors) { trunk_ = std::move(anchors); }
  void SetHeadAnchors(Anchors anchors) { head_ = std::move(anchors); }
  void SetUpperLimbAnchors(Anchors left, Anchors right = {}) {
    upperLeft_ = std::move(left);
    upperRight_ = std::move(right);
  }
  void SetLowerLimbAnchors(Anchors left, Anchors right = {}) {
    lowerLeft_ = std::move(left);
    lowerRight_ = std::move(right);
  }
  void SetMirrorReference(std::shared_ptr<engine::Transform> mirror) { mirror_ = std::move(mirror); }

  void Awake() override { RebuildAnchorMap(); }
  std::vector<std::shared_ptr<engine::Transform>> GetAnchors(std::string_view key) override;

  void RebuildAnchorMap();
  // Trimmed, lower case, '_' as a space, single spaces.
  static std::string NormalizeKey(std::string_view key);

 private:
  Anchors FindCounterparts(const Anchors& list) const;

  Anchors trunk_, head_, upperLeft_, upperRight_, lowerLeft_, lowerRight_;
  std::shared_ptr<engine::Transform> mirror_;
  std::unordered_map<std::string, Anchors> map_;
  bool built_ = false;
};

}  // namespace velmora
