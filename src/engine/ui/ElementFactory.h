#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine::ui {

class VisualElement;

// Creates elements by their type name for the layout files. The toolkit's
// own types are known from the start (VisualElement, TemplateContainer,
// TextElement, Label, Button, TextField, Toggle, Slider, DropdownField,
// ScrollView, Scroller, Image, ProgressBar); code may add its own.
class ElementFactory {
 public:
  using Creator = std::function<std::shared_ptr<VisualElement>()>;
  static void Register(std::string typeName, Creator creator);
  // Null for an unknown type.
  static std::shared_ptr<VisualElement> Create(std::string_view typeName);
  static bool IsKnown(std::string_view typeName);
};

}  // namespace engine::ui
