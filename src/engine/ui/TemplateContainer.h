#pragma once

#include "engine/ui/VisualElement.h"

namespace engine::ui {

// The element a layout file is cloned into (a UI document's root).
class TemplateContainer : public VisualElement {
 public:
  TemplateContainer() = default;
  explicit TemplateContainer(std::string name) : VisualElement(std::move(name)) {}
  std::string_view TypeName() const override { return "TemplateContainer"; }
};

}  // namespace engine::ui
