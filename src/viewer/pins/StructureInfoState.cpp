/*
 * Changes the shown structure, the pin switch and the lock, and tells listeners through events.
 * ShowGroup and ShowOnly set the lock, which makes Show do nothing until ShowAll or Clear releases
 * it.
 */
#include "viewer/pins/StructureInfoState.h"

namespace velmora {

void StructureInfoState::Show(const std::string& name, const ObjectPtr& object,
                              const std::vector<PlacementRecord>& records) {
  if (!enabled_ || locked_) return;
  currentName_ = name;
  currentObject_ = object;
  currentRecords_ = records;
  // Visits count for one showing, so even the same structure starts again with none.
  visitedNames_.clear();
  // Without an object the name and records are still replaced, but no event is raised.
  if (object) shown_.Invoke(object, currentRecords_);
}

void StructureInfoState::ShowAll() {
  locked_ = false;
  pinsShown_ = true;
  // Raised even if the pins were already shown, unlike in SetPinsShown.
  pinsShownChanged_.Invoke(true);
}

void StructureInfoState::ShowGroup(const std::string& name) {
  if (name.empty()) return;
  pinsShown_ = true;
  locked_ = true;
  groupShown_.Invoke(name);
}

void StructureInfoState::ShowOnly(const std::vector<std::string>& names) {
  if (names.empty()) return;
  pinsShown_ = true;
  locked_ = true;
  namesShown_.Invoke(names);
}

void StructureInfoState::FocusPin(const ObjectPtr& pin) {
  if (pin) pinFocused_.Invoke(pin);
}

void StructureInfoState::MarkVisited(const std::string& name) {
  if (name.empty()) return;
  // insert reports whether the name was new, so a repeated visit raises no second event.
  if (visitedNames_.insert(name).second) visited_.Invoke(name);
}

void StructureInfoState::SetPinsShown(bool shown) {
  if (shown == pinsShown_) return;
  pinsShown_ = shown;
  pinsShownChanged_.Invoke(shown);
}

void StructureInfoState::Clear() {
  // The pin switch and the enabled flag keep their values; the rest is reset before listeners hear
  // of it.
  locked_ = false;
  currentName_.clear();
  currentObject_.reset();
  currentRecords_.clear();
  visitedNames_.clear();
  cleared_.Invoke();
}

}  // namespace velmora
