#pragma once

#include <string>

namespace velmora {

// One related item shown beside a gallery image: its key within the
// category, its title, a short shared tag and a longer text.
struct GalleryRelatedItem {
  std::string Id;
  std::string Title;
  std::string Tag;
  std::string Text;
};

}  // namespace velmora
