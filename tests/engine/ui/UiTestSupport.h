#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Screen.h"
#include "engine/ui/Panel.h"
#include "engine/ui/PanelRegistry.h"
#include "engine/ui/PanelSettings.h"
#include "engine/ui/VisualElement.h"
#include "support/EngineTest.h"

namespace velmora::testing {

// A runtime with one panel of its own settings and a document root on it
// (an 800 x 600 screen unless a test changes it).
class UiTest : public EngineTest {
 protected:
  UiTest() {
    engine::Screen::SetSize(800, 600);
    settings_ = std::make_shared<engine::ui::PanelSettings>("Test");
    panel_ = &engine::ui::PanelRegistry::GetOrCreatePanel(settings_);
    root_ = std::make_shared<engine::ui::VisualElement>("root");
    root_->AddToClassList("velmora-document-root");
    panel_->AttachDocument(root_, 0);
  }

  engine::ui::Panel& GetTestPanel() { return *panel_; }
  engine::ui::VisualElement& Root() { return *root_; }
  // Runs the panel's update (scheduler, styles, layout) without a frame.
  void UpdatePanel() { panel_->Update(); }

  template <class T = engine::ui::VisualElement>
  std::shared_ptr<T> AddChild(engine::ui::VisualElement& parent, std::string name) {
    auto element = std::make_shared<T>();
    element->SetName(std::move(name));
    parent.Add(element);
    return element;
  }

  // The folder of the demonstration layouts used by these tests.
  static std::filesystem::path DataFolder() { return std::filesystem::path(VELMORA_TESTS_DIR) / "engine" / "ui" / "data"; }

  std::shared_ptr<engine::ui::PanelSettings> settings_;
  engine::ui::Panel* panel_ = nullptr;
  std::shared_ptr<engine::ui::VisualElement> root_;
};

}  // namespace velmora::testing
