#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "main_viewer/AnatomyLayers.h"

namespace engine::ui {
class Button;
class VisualElement;
}  // namespace engine::ui

namespace velmora {

// The layer rows of the layers panel: a row button and its check mark per
// layer, and the all-layers row. A row is usable while it is displayed and
// does not carry the toggle-disabled class; the all-layers check is checked
// when some row is usable and every usable row is checked.
class LayerToggleRows {
 public:
  static constexpr std::string_view kCheckedClass = "mv-checked";
  static constexpr std::string_view kToggleDisabledClass = "mv-toggle-disabled";
  static constexpr std::string_view kAllLayersName = "all-layers-button";
  static constexpr std::string_view kAllLayersCheckName = "all-layers-check";
  // The rows' order in the panel.
  static constexpr std::array<AnatomyLayer, kAnatomyLayerCount> kRowOrder = {
      AnatomyLayer::Skin,   AnatomyLayer::Fascia,  AnatomyLayer::Veins,  AnatomyLayer::Arteries,
      AnatomyLayer::Skeleton, AnatomyLayer::Muscles, AnatomyLayer::Lymph, AnatomyLayer::Groups,
      AnatomyLayer::Organs, AnatomyLayer::Cartilage, AnatomyLayer::Nerves};
  // "layer-<name>" and "layer-<name>-check".
  static std::string RowName(AnatomyLayer layer);
  static std::string CheckName(AnatomyLayer layer);

  void Lookup(engine::ui::VisualElement& root);

  const std::shared_ptr<engine::ui::Button>& Row(AnatomyLayer layer) const {
    return rows_[AnatomyLayers::IndexOf(layer)];
  }
  const std::shared_ptr<engine::ui::Button>& AllRow() const { return allRow_; }

  bool TogglesEnabled() const { return togglesEnabled_; }
  void SetTogglesEnabled(bool enabled);
  void SetToggleStates(const PerLayer<bool>& usable);
  void SetCheckedStates(bool allLayers, const PerLayer<bool>& checked);
  bool IsUsable(AnatomyLayer layer) const;
  bool IsChecked(AnatomyLayer layer) const;
  bool IsAllChecked() const;
  // Re-derives the all-layers check from the rows.
  void RefreshAllLayersCheck();
  // A row click: flips its check and answers the new state.
  bool FlipRow(AnatomyLayer layer);
  // The all-layers click: flips its check and sets every usable row to it.
  bool FlipAll();

 private:
  void ApplyRowEnabled(engine::ui::VisualElement* row);

  PerLayer<std::shared_ptr<engine::ui::Button>> rows_{};
  PerLayer<std::shared_ptr<engine::ui::VisualElement>> checks_{};
  std::shared_ptr<engine::ui::Button> allRow_;
  std::shared_ptr<engine::ui::VisualElement> allCheck_;
  bool togglesEnabled_ = true;
};

}  // namespace velmora
