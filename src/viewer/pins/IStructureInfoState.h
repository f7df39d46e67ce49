#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "scene/records/PlacementRecord.h"

namespace velmora {

// Which structure's information (and pins) is shown, and which pins are
// visible, active and visited. Everything that drives the pins goes through
// it; the pin controller listens to its events.
class IStructureInfoState {
 public:
  using ObjectPtr = std::shared_ptr<engine::GameObject>;

  virtual ~IStructureInfoState() = default;

  virtual bool PinsShown() const = 0;
  // The shown structure's name; empty when none is shown.
  virtual const std::string& CurrentName() const = 0;
  virtual const std::vector<PlacementRecord>& CurrentRecords() const = 0;
  virtual const ObjectPtr& CurrentObject() const = 0;
  virtual bool Locked() const = 0;
  // While disabled, Show is ignored.
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;

  virtual engine::Event<const ObjectPtr&, const std::vector<PlacementRecord>&>& Shown() = 0;
  virtual engine::Event<const ObjectPtr&>& PinFocused() = 0;
  virtual engine::Event<const std::string&>& GroupShown() = 0;
  virtual engine::Event<const std::vector<std::string>&>& NamesShown() = 0;
  virtual engine::Event<const std::string&>& Visited() = 0;
  virtual engine::Event<bool>& PinsShownChanged() = 0;
  virtual engine::Event<>& Cleared() = 0;

  // Shows a structure's information and pins (ignored while disabled or
  // locked); Shown is raised only for a present object.
  virtual void Show(const std::string& name, const ObjectPtr& object, const std::vector<PlacementRecord>& records) = 0;
  // Unlocks and shows every pin (always announced).
  virtual void ShowAll() = 0;
  // Shows one group of pins and locks the state.
  virtual void ShowGroup(const std::string& name) = 0;
  // Shows only the pins of these names and locks the state.
  virtual void ShowOnly(const std::vector<std::string>& names) = 0;
  virtual void FocusPin(const ObjectPtr& pin) = 0;
  virtual void MarkVisited(const std::string& name) = 0;
  virtual void SetPinsShown(bool shown) = 0;
  // Forgets the shown structure, its visited names and the lock.
  virtual void Clear() = 0;
};

}  // namespace velmora
