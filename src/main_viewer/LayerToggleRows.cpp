/*
 * Finds the layer rows and their check marks by name in a UI tree and keeps their enabled,
 * displayed and checked states in step. Lookup fills the pointers; the other methods then read
 * state back from the elements, so the checked class on a check mark is itself the record of what
 * is checked. togglesEnabled_ is held apart from the elements because it must also reach rows that
 * become displayed later. Elements that were not found are skipped by null checks.
 */
#include "main_viewer/LayerToggleRows.h"

#include "engine/ui/Button.h"
#include "engine/ui/VisualElement.h"
#include "main_viewer/AnimatedPopup.h"

namespace velmora {

using engine::ui::VisualElement;

std::string LayerToggleRows::RowName(AnatomyLayer layer) {
  return "layer-" + std::string(AnatomyLayers::NameOf(layer));
}

std::string LayerToggleRows::CheckName(AnatomyLayer layer) { return RowName(layer) + "-check"; }

void LayerToggleRows::Lookup(VisualElement& root) {
  for (auto layer : AnatomyLayers::All()) {
    auto i = AnatomyLayers::IndexOf(layer);
    rows_[i] = root.Q<engine::ui::Button>(RowName(layer));
    checks_[i] = root.Q(CheckName(layer));
  }
  allRow_ = root.Q<engine::ui::Button>(kAllLayersName);
  allCheck_ = root.Q(kAllLayersCheckName);
}

// The computed style is tested as well as the inline one, since a stylesheet can hide a row whose
// inline display is still on.
bool LayerToggleRows::IsUsable(AnatomyLayer layer) const {
  const auto& row = Row(layer);
  if (!row || !AnimatedPopup::IsInlineDisplayed(row.get())) return false;
  if (row->GetComputedStyle().display == engine::ui::DisplayStyle::None) return false;
  return !row->ClassListContains(kToggleDisabledClass);
}

bool LayerToggleRows::IsChecked(AnatomyLayer layer) const {
  const auto& check = checks_[AnatomyLayers::IndexOf(layer)];
  return check && check->ClassListContains(kCheckedClass);
}

bool LayerToggleRows::IsAllChecked() const { return allCheck_ && allCheck_->ClassListContains(kCheckedClass); }

void LayerToggleRows::ApplyRowEnabled(VisualElement* row) {
  if (!row) return;
  if (AnimatedPopup::IsInlineDisplayed(row)) {
    row->SetEnabled(togglesEnabled_);
    row->EnableInClassList(kToggleDisabledClass, !togglesEnabled_);
  } else {
    row->SetEnabled(false);
    row->RemoveFromClassList(kToggleDisabledClass);
  }
}

void LayerToggleRows::SetTogglesEnabled(bool enabled) {
  togglesEnabled_ = enabled;
  for (const auto& row : rows_) ApplyRowEnabled(row.get());
  ApplyRowEnabled(allRow_.get());
}

void LayerToggleRows::SetToggleStates(const PerLayer<bool>& usable) {
  for (auto layer : AnatomyLayers::All()) {
    auto i = AnatomyLayers::IndexOf(layer);
    auto* row = rows_[i].get();
    if (!row) continue;
    if (usable[i]) {
      AnimatedPopup::Show(row, true);
      row->SetEnabled(togglesEnabled_);
      row->EnableInClassList(kToggleDisabledClass, !togglesEnabled_);
    } else {
      AnimatedPopup::Show(row, false);
      row->SetEnabled(false);
      row->RemoveFromClassList(kToggleDisabledClass);
      // A row taken away also loses its check, so IsChecked does not report a layer the user can
      // no longer toggle.
      if (checks_[i]) checks_[i]->RemoveFromClassList(kCheckedClass);
    }
  }
  RefreshAllLayersCheck();
}

void LayerToggleRows::SetCheckedStates(bool allLayers, const PerLayer<bool>& checked) {
  for (std::size_t i = 0; i < kAnatomyLayerCount; ++i) {
    if (checks_[i]) checks_[i]->EnableInClassList(kCheckedClass, checked[i]);
  }
  if (allCheck_) allCheck_->EnableInClassList(kCheckedClass, allLayers);
}

// anyUsable covers the empty case, where allChecked would otherwise stay true. Three usable rows
// with two checked give false; unusable rows do not count.
void LayerToggleRows::RefreshAllLayersCheck() {
  if (!allCheck_) return;
  bool anyUsable = false;
  bool allChecked = true;
  for (auto layer : AnatomyLayers::All()) {
    if (!IsUsable(layer)) continue;
    anyUsable = true;
    allChecked = allChecked && IsChecked(layer);
  }
  allCheck_->EnableInClassList(kCheckedClass, anyUsable && allChecked);
}

// Without a check element there is no state to flip, so the answer is true on each call.
bool LayerToggleRows::FlipRow(AnatomyLayer layer) {
  const auto& check = checks_[AnatomyLayers::IndexOf(layer)];
  bool state = check ? !check->ClassListContains(kCheckedClass) : true;
  if (check) check->EnableInClassList(kCheckedClass, state);
  RefreshAllLayersCheck();
  return state;
}

// The new state comes from the all-layers check alone: if it is off and two of five usable rows
// are checked, all five end up checked. Unusable rows keep their check as it was.
bool LayerToggleRows::FlipAll() {
  bool state = allCheck_ ? !allCheck_->ClassListContains(kCheckedClass) : true;
  if (allCheck_) allCheck_->EnableInClassList(kCheckedClass, state);
  for (auto layer : AnatomyLayers::All()) {
    auto i = AnatomyLayers::IndexOf(layer);
    if (IsUsable(layer) && checks_[i]) checks_[i]->EnableInClassList(kCheckedClass, state);
  }
  return state;
}

}  // namespace velmora
