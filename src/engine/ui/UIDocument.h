#pragma once

#include <memory>

#include "engine/core/MonoBehaviour.h"

namespace engine::ui {

class Panel;
class PanelSettings;
class VisualElement;
class VisualTreeAsset;

// The component that shows a layout on a panel. While it is enabled its
// root element (a TemplateContainer holding a clone of the layout) is
// attached to the panel of its settings (the registry's default settings
// when none are set), in sorting order among the panel's documents.
//
// The root is built the first time RootVisualElement() is asked while the
// component is enabled (or when it is enabled); disabling detaches it, and
// the next enable builds a fresh tree, so views look their elements up again
// on every enable. While disabled, RootVisualElement() answers the last tree
// (detached), or null when none was ever built.
class UIDocument : public MonoBehaviour {
 public:
  UIDocument() = default;

  const std::shared_ptr<PanelSettings>& GetPanelSettings() const { return settings_; }
  void SetPanelSettings(std::shared_ptr<PanelSettings> settings);
  const std::shared_ptr<VisualTreeAsset>& GetVisualTreeAsset() const { return asset_; }
  // Rebuilds the tree at once when enabled.
  void SetVisualTreeAsset(std::shared_ptr<VisualTreeAsset> asset);
  float SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(float order);

  std::shared_ptr<VisualElement> RootVisualElement();
  // The panel the root is attached to, or null.
  Panel* GetPanel() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Build();
  void Attach();
  void Detach();

  std::shared_ptr<PanelSettings> settings_;
  std::shared_ptr<VisualTreeAsset> asset_;
  std::shared_ptr<VisualElement> root_;
  Panel* attachedTo_ = nullptr;
  float sortingOrder_ = 0.0f;
  bool stale_ = true;
};

}  // namespace engine::ui
