/*
 * Builds the small interface elements that cards are put together from. Label and Picture give
 * their element the caller's class, and the caller adds the result to its own tree.
 */
#include "sections/CardElements.h"

#include "engine/core/Text.h"
#include "engine/ui/Label.h"
#include "engine/ui/VisualElement.h"

namespace velmora::sections {

using engine::ui::VisualElement;

std::shared_ptr<VisualElement> CardElements::Element(std::string_view className) {
  auto element = std::make_shared<VisualElement>();
  element->AddToClassList(className);
  return element;
}

std::shared_ptr<VisualElement> CardElements::Label(std::string_view text, std::string_view className) {
  auto label = std::make_shared<engine::ui::Label>(std::string(text));
  label->AddToClassList(className);
  return label;
}

std::shared_ptr<VisualElement> CardElements::Picture(std::string_view className, const TexturePtr& picture,
                                                     std::string_view placeholderClass) {
  auto element = Element(className);
  // A picture wins over the placeholder class, so the two are not applied together. With neither,
  // the area keeps only its base class and stays in the layout.
  if (picture) {
    element->Style().backgroundImage = engine::ui::Background(picture);
  } else if (!engine::text::IsBlank(placeholderClass)) {
    element->AddToClassList(placeholderClass);
  }
  return element;
}

}  // namespace velmora::sections
