/*
 * Turns events of the structure information state into changes on the pins in the scene. Placement
 * records the same pins twice, in a flat list and in a map by name, and the later handlers work
 * from these until a clear empties them. Focus moves one active pin along and turns the pin before
 * it into a visited one. The wish to show pins is stored apart from suppression, so one can change
 * without losing the other. A listed pin may already be destroyed, so handlers test IsAlive before
 * they touch one.
 */
#include "viewer/pins/PinController.h"

#include <algorithm>
#include <set>

#include "scene/structures/StructureInfoComponent.h"
#include "viewer/pins/PinBillboard.h"
#include "viewer/pins/PinStyle.h"
#include "viewer/pins/PlacementLists.h"

namespace velmora {

// pinsShown_ reads the member state_, since the parameter has been moved from by then; this relies
// on state_ being declared before pinsShown_. The handlers capture this, and subscriptions_ is
// declared last, so its handles are destroyed before the members the handlers use.
PinController::PinController(std::shared_ptr<IPinFactory> factory, std::shared_ptr<IPinEffects> effects,
                             std::shared_ptr<StructureCatalog> catalog, std::shared_ptr<IStructureInfoState> state,
                             std::shared_ptr<IPinVisibility> visibility)
    : factory_(std::move(factory)),
      effects_(std::move(effects)),
      catalog_(std::move(catalog)),
      state_(std::move(state)),
      visibility_(std::move(visibility)),
      pinsShown_(state_->PinsShown()) {
  subscriptions_.push_back(state_->Shown().Subscribe(
      [this](const ObjectPtr& structure, const std::vector<PlacementRecord>& records) { PlacePins(structure, records); }));
  subscriptions_.push_back(state_->PinFocused().Subscribe([this](const ObjectPtr& pin) { FocusPin(pin); }));
  subscriptions_.push_back(state_->GroupShown().Subscribe([this](const std::string& name) { ShowGroup(name); }));
  subscriptions_.push_back(
      state_->NamesShown().Subscribe([this](const std::vector<std::string>& names) { ShowOnly(names); }));
  subscriptions_.push_back(state_->Visited().Subscribe([this](const std::string& name) { MarkVisited(name); }));
  subscriptions_.push_back(state_->PinsShownChanged().Subscribe([this](bool shown) { SetPinsShown(shown); }));
  subscriptions_.push_back(state_->Cleared().Subscribe([this] { ClearPins(); }));
  // Suppression takes effect on the pins that already stand, too.
  if (visibility_) {
    // Passing pinsShown_ back in keeps the stored wish and only works out visibility again.
    subscriptions_.push_back(visibility_->SuppressedChanged().Subscribe([this](bool) { SetPinsShown(pinsShown_); }));
  }
}

void PinController::PlacePins(const ObjectPtr& structure, const std::vector<PlacementRecord>& records) {
  if (!engine::IsAlive(structure) || records.empty()) return;
  bool suppressed = Suppressed();
  // By order value; equal values keep their list order.
  std::vector<std::size_t> ordered(records.size());
  for (std::size_t i = 0; i < ordered.size(); ++i) ordered[i] = i;
  std::sort(ordered.begin(), ordered.end(), [&](std::size_t a, std::size_t b) {
    return records[a].Order != records[b].Order ? records[a].Order < records[b].Order : a < b;
  });
  for (std::size_t index : ordered) {
    const auto& record = records[index];
    auto pin = factory_->Create(record, structure->transform());
    // ShowOnly matches on the object's name and ShowGroup on the map key, so both must come from
    // record.Name.
    pin->SetName(record.Name);
    if (!pin->GetComponent<StructureInfoComponent>()) {
      if (auto catalogRecord = catalog_->Find(PlacementLists::CatalogKey(record))) {
        pin->AddComponent<StructureInfoComponent>(catalogRecord);
      }
    }
    // The state is applied before the fade starts because the fade reads its target colours from
    // the billboard, where ApplyState puts them.
    PinStyle::ApplyState(*pin, visitedPins_.contains(pin) ? PinStyle::kVisited : PinStyle::kDefault);
    pin->SetActive(!suppressed && pinsShown_);
    allPins_.push_back(pin);
    pinsByName_[record.Name].push_back(pin);
  }
  effects_->FadeInPins(allPins_, kFadeStagger, kFadeDuration);
}

// The pin is dereferenced, so callers check that it is alive first. Marking a pin twice is
// harmless, as visitedPins_ is a set.
void PinController::MarkPinVisited(const ObjectPtr& pin) {
  visitedPins_.insert(pin);
  PinStyle::ApplyState(*pin, PinStyle::kVisited);
}

// A pin outside allPins_ is ignored, for example one kept by a caller after ClearPins. Focusing A
// and then B marks A visited and makes B active; focusing A again gives it the active look while
// it stays in visitedPins_.
void PinController::FocusPin(const ObjectPtr& pin) {
  if (!pin || std::find(allPins_.begin(), allPins_.end(), pin) == allPins_.end()) return;
  if (engine::IsAlive(activePin_) && activePin_ != pin) MarkPinVisited(activePin_);
  activePin_ = pin;
  if (engine::IsAlive(pin)) PinStyle::ApplyState(*pin, PinStyle::kActive);
}

void PinController::Reveal(const ObjectPtr& pin) {
  pin->SetActive(true);
  auto billboard = pin->GetComponent<PinBillboard>();
  if (billboard) billboard->SetDotAlpha(1.0f);
  if (auto line = PinStyle::FindLine(*pin)) {
    PinStyle::ApplyLineColour(*line, billboard ? billboard->LineBaseColour() : PinStyle::kNormalColour, 1.0f);
  }
}

void PinController::ShowGroup(const std::string& name) {
  auto found = pinsByName_.find(name);
  if (found == pinsByName_.end()) return;
  const auto& group = found->second;
  auto firstLive = std::find_if(group.begin(), group.end(), [](const ObjectPtr& pin) { return engine::IsAlive(pin); });
  // Up to here nothing has changed, so an unknown name or a group with no live pin leaves the
  // scene as it was.
  if (firstLive == group.end()) return;
  pinsShown_ = true;
  for (const auto& pin : allPins_) {
    if (engine::IsAlive(pin)) pin->SetActive(std::find(group.begin(), group.end(), pin) != group.end());
  }
  for (const auto& pin : group) {
    if (engine::IsAlive(pin)) Reveal(pin);
  }
  FocusPin(*firstLive);
}

// Each match gets the active look, but only the first live one in placement order becomes
// activePin_. If no name matches, the live pins are hidden and activePin_ ends up null.
void PinController::ShowOnly(const std::vector<std::string>& names) {
  if (names.empty()) return;
  std::set<std::string, std::less<>> shownNames(names.begin(), names.end());
  pinsShown_ = true;
  ObjectPtr first;
  for (const auto& pin : allPins_) {
    if (!engine::IsAlive(pin)) continue;
    bool shown = shownNames.contains(pin->GetName());
    pin->SetActive(shown);
    if (!shown) continue;
    Reveal(pin);
    PinStyle::ApplyState(*pin, PinStyle::kActive);
    if (!first) first = pin;
  }
  activePin_ = first;
}

void PinController::MarkVisited(const std::string& name) {
  auto found = pinsByName_.find(name);
  if (found == pinsByName_.end()) return;
  for (const auto& pin : found->second) {
    if (engine::IsAlive(pin)) MarkPinVisited(pin);
  }
}

void PinController::SetPinsShown(bool shown) {
  // The wish is stored even under suppression, so the pins can come back when suppression ends.
  pinsShown_ = shown;
  bool suppressed = Suppressed();
  for (const auto& pin : allPins_) {
    if (engine::IsAlive(pin)) pin->SetActive(!suppressed && shown);
  }
  if (shown && engine::IsAlive(activePin_) && !suppressed) FocusPin(activePin_);
}

// pinsShown_ is kept, so pins placed afterwards still follow the last setting of the switch.
void PinController::ClearPins() {
  for (const auto& pin : allPins_) {
    if (engine::IsAlive(pin)) engine::Object::Destroy(pin);
  }
  allPins_.clear();
  pinsByName_.clear();
  visitedPins_.clear();
  activePin_.reset();
}

}  // namespace velmora
