/*
 * Holds what the info display currently shows: one structure with its records, the pins visited in
 * it, and the flags that govern showing. Callers change it through the Show methods, MarkVisited,
 * SetPinsShown and Clear, and listeners follow through the events. The getters return references
 * to the live members, so a later Show or Clear changes what such a reference sees.
 */
#pragma once

#include <set>

#include "viewer/pins/IStructureInfoState.h"

namespace velmora {

class StructureInfoState : public IStructureInfoState {
 public:
  bool PinsShown() const override { return pinsShown_; }
  const std::string& CurrentName() const override { return currentName_; }
  const std::vector<PlacementRecord>& CurrentRecords() const override { return currentRecords_; }
  const ObjectPtr& CurrentObject() const override { return currentObject_; }
  bool Locked() const override { return locked_; }
  bool Enabled() const override { return enabled_; }
  // Raises no event and leaves the current structure in place; it only decides whether later Show
  // calls are taken.
  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  // Not part of the overrides, so it needs this class rather than the interface.
  const std::set<std::string, std::less<>>& VisitedNames() const { return visitedNames_; }

  engine::Event<const ObjectPtr&, const std::vector<PlacementRecord>&>& Shown() override { return shown_; }
  engine::Event<const ObjectPtr&>& PinFocused() override { return pinFocused_; }
  engine::Event<const std::string&>& GroupShown() override { return groupShown_; }
  engine::Event<const std::vector<std::string>&>& NamesShown() override { return namesShown_; }
  engine::Event<const std::string&>& Visited() override { return visited_; }
  engine::Event<bool>& PinsShownChanged() override { return pinsShownChanged_; }
  engine::Event<>& Cleared() override { return cleared_; }

  void Show(const std::string& name, const ObjectPtr& object, const std::vector<PlacementRecord>& records) override;
  void ShowAll() override;
  void ShowGroup(const std::string& name) override;
  void ShowOnly(const std::vector<std::string>& names) override;
  void FocusPin(const ObjectPtr& pin) override;
  void MarkVisited(const std::string& name) override;
  void SetPinsShown(bool shown) override;
  void Clear() override;

 private:
  // Independent of the current structure: Clear does not reset it.
  bool pinsShown_ = true;
  std::string currentName_;
  std::vector<PlacementRecord> currentRecords_;
  // The transparent comparator allows lookups by string_view without building a string.
  std::set<std::string, std::less<>> visitedNames_;
  ObjectPtr currentObject_;
  // True while a group or a chosen set of names is shown, so that Show cannot replace it.
  bool locked_ = false;
  // While false, Show is ignored; the other methods still work.
  bool enabled_ = true;
  engine::Event<const ObjectPtr&, const std::vector<PlacementRecord>&> shown_;
  engine::Event<const ObjectPtr&> pinFocused_;
  engine::Event<const std::string&> groupShown_;
  engine::Event<const std::vector<std::string>&> namesShown_;
  engine::Event<const std::string&> visited_;
  engine::Event<bool> pinsShownChanged_;
  engine::Event<> cleared_;
};

}  // namespace velmora
