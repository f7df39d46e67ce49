/*
 * Maps type names to functions that build elements, so that an element can be asked for by text.
 * Create and IsKnown look the name up in one process-wide table that starts with the toolkit's own
 * types; Register adds to that same table.
 */
#include "engine/ui/ElementFactory.h"

#include <map>

#include "engine/ui/Button.h"
#include "engine/ui/DropdownField.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TemplateContainer.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Toggle.h"

namespace engine::ui {

namespace {

template <class T>
ElementFactory::Creator Make() {
  return [] { return std::make_shared<T>(); };
}

std::map<std::string, ElementFactory::Creator, std::less<>>& Creators() {
  // Filled on the first call, so a Register that runs during static initialisation still finds the
  // toolkit's entries in place. std::less<> lets find take a string_view without building a
  // string.
  static std::map<std::string, ElementFactory::Creator, std::less<>> creators = {
      {"VisualElement", Make<VisualElement>()},
      {"TemplateContainer", Make<TemplateContainer>()},
      {"TextElement", Make<TextElement>()},
      {"Label", Make<Label>()},
      {"Button", Make<Button>()},
      {"TextField", Make<TextField>()},
      {"Toggle", Make<Toggle>()},
      {"Slider", Make<Slider>()},
      {"DropdownField", Make<DropdownField>()},
      {"ScrollView", Make<ScrollView>()},
      {"Scroller", Make<Scroller>()},
      {"Image", Make<Image>()},
      {"ProgressBar", Make<ProgressBar>()},
  };
  return creators;
}

}  // namespace

void ElementFactory::Register(std::string typeName, Creator creator) {
  // An empty creator is dropped, because Create calls what it finds and an empty std::function
  // throws. A name registered again gets the new creator, built-in names included.
  if (creator) Creators()[std::move(typeName)] = std::move(creator);
}

std::shared_ptr<VisualElement> ElementFactory::Create(std::string_view typeName) {
  auto& creators = Creators();
  auto it = creators.find(typeName);
  return it == creators.end() ? nullptr : it->second();
}

bool ElementFactory::IsKnown(std::string_view typeName) { return Creators().find(typeName) != Creators().end(); }

}  // namespace engine::ui
