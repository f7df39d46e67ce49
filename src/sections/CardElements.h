#pragma once

#include <memory>
#include <string_view>

#include "sections/IRemoteImageCache.h"

namespace engine::ui {
class VisualElement;
}

namespace velmora::sections {

// Pieces shared by the story and announcement cards and the catalogue rows.
class CardElements {
 public:
  // An element with one class.
  static std::shared_ptr<engine::ui::VisualElement> Element(std::string_view className);
  // A label with its text and one class.
  static std::shared_ptr<engine::ui::VisualElement> Label(std::string_view text, std::string_view className);
  // A card's picture area: the picture as its background, or the placeholder
  // class when there is no picture.
  static std::shared_ptr<engine::ui::VisualElement> Picture(std::string_view className, const TexturePtr& picture,
                                                            std::string_view placeholderClass);
};

}  // namespace velmora::sections
