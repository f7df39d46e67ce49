#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/Container.h"
#include "engine/core/Event.h"
#include "scene/structures/StructureCatalog.h"
#include "viewer/pins/IPinController.h"
#include "viewer/pins/IPinEffects.h"
#include "viewer/pins/IPinFactory.h"
#include "viewer/pins/IPinVisibility.h"
#include "viewer/pins/IStructureInfoState.h"

namespace velmora {

// The one listener of the structure information state that acts on the
// scene: it places a structure's pins when the state shows it (ordered by
// their order value, faded in), keeps which pin is active and which are
// visited, shows groups or named pins on request, follows the pins-shown
// switch and suppression, and destroys the pins when the state is cleared.
class PinController : public IPinController {
 public:
  static constexpr float kFadeStagger = 0.1f;
  static constexpr float kFadeDuration = 0.2f;

  using Deps = engine::Inject<IPinFactory, IPinEffects, StructureCatalog, IStructureInfoState,
                              engine::InjectOptional<IPinVisibility>>;
  PinController(std::shared_ptr<IPinFactory> factory, std::shared_ptr<IPinEffects> effects,
                std::shared_ptr<StructureCatalog> catalog, std::shared_ptr<IStructureInfoState> state,
                std::shared_ptr<IPinVisibility> visibility);

  bool HasPins() const override { return !allPins_.empty(); }
  const std::vector<std::shared_ptr<engine::GameObject>>& AllPins() const { return allPins_; }
  const std::shared_ptr<engine::GameObject>& ActivePin() const { return activePin_; }
  bool IsVisited(const std::shared_ptr<engine::GameObject>& pin) const { return visitedPins_.contains(pin); }

 private:
  using ObjectPtr = std::shared_ptr<engine::GameObject>;

  bool Suppressed() const { return visibility_ && visibility_->ArePinsSuppressed(); }
  void PlacePins(const ObjectPtr& structure, const std::vector<PlacementRecord>& records);
  void FocusPin(const ObjectPtr& pin);
  void ShowGroup(const std::string& name);
  void ShowOnly(const std::vector<std::string>& names);
  void MarkVisited(const std::string& name);
  void SetPinsShown(bool shown);
  void ClearPins();
  void MarkPinVisited(const ObjectPtr& pin);
  // Activates a pin and shows its dot and line fully.
  static void Reveal(const ObjectPtr& pin);

  std::shared_ptr<IPinFactory> factory_;
  std::shared_ptr<IPinEffects> effects_;
  std::shared_ptr<StructureCatalog> catalog_;
  std::shared_ptr<IStructureInfoState> state_;
  std::shared_ptr<IPinVisibility> visibility_;
  std::vector<ObjectPtr> allPins_;
  std::map<std::string, std::vector<ObjectPtr>, std::less<>> pinsByName_;
  std::unordered_set<ObjectPtr> visitedPins_;
  ObjectPtr activePin_;
  bool pinsShown_ = true;
  std::vector<engine::EventSubscription> subscriptions_;
};

}  // namespace velmora
