/*
 * Builds an element tree from a layout asset and keeps it attached to a panel while the component
 * is enabled. Build makes a new root and clears stale_, Attach hands it to the panel, and Detach
 * takes it back. Settings and order reach the panel only in Attach, so changing them detaches and
 * attaches again.
 */
#include "engine/ui/UIDocument.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Panel.h"
#include "engine/ui/PanelRegistry.h"
#include "engine/ui/TemplateContainer.h"
#include "engine/ui/VisualTreeAsset.h"

namespace engine::ui {

void UIDocument::SetPanelSettings(std::shared_ptr<PanelSettings> settings) {
  settings_ = std::move(settings);
  if (attachedTo_) {
    Detach();
    Attach();
  }
}

void UIDocument::SetVisualTreeAsset(std::shared_ptr<VisualTreeAsset> asset) {
  asset_ = std::move(asset);
  stale_ = true;
  if (IsActiveAndEnabled()) {
    // Comes before Build replaces root_, since Detach needs the old root to take it out of the
    // panel.
    Detach();
    Build();
    Attach();
  }
}

void UIDocument::SetSortingOrder(float order) {
  sortingOrder_ = order;
  if (attachedTo_) {
    Detach();
    Attach();
  }
}

std::shared_ptr<VisualElement> UIDocument::RootVisualElement() {
  if (stale_ && IsActiveAndEnabled()) {
    Build();
    Attach();
  }
  return root_;
}

Panel* UIDocument::GetPanel() const { return attachedTo_; }

void UIDocument::Build() {
  auto root = std::make_shared<TemplateContainer>(GetName() + "-container");
  root->AddToClassList("velmora-document-root");
  if (asset_) asset_->CloneTree(*root);
  root_ = std::move(root);
  stale_ = false;
}

void UIDocument::Attach() {
  if (attachedTo_ || !root_) return;
  Panel& panel = PanelRegistry::GetOrCreatePanel(settings_);
  attachedTo_ = &panel;
  panel.AttachDocument(root_, sortingOrder_);
}

void UIDocument::Detach() {
  if (!attachedTo_) return;
  Panel* panel = attachedTo_;
  attachedTo_ = nullptr;
  if (root_ && root_->GetPanel() == panel) panel->DetachDocument(root_.get());
}

void UIDocument::OnEnable() {
  if (stale_) Build();
  Attach();
}

void UIDocument::OnDisable() {
  Detach();
  // The next enable builds a new tree, so elements fetched earlier no longer belong to the
  // document.
  stale_ = true;
}

void UIDocument::OnDestroy() { Detach(); }

}  // namespace engine::ui
