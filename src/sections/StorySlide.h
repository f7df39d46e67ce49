#pragma once

#include <string>

#include "sections/IRemoteImageCache.h"

namespace velmora::sections {

// One slide as the stories view draws it.
struct StorySlide {
  std::string Title;
  std::string Subtitle;
  std::string Body;
  // The picture area's class when there is no picture, else empty.
  std::string PlaceholderClass;
  TexturePtr Picture;
  bool AlternateLayout = false;
  // The action key of the slide's button; empty for no button.
  std::string Action;
  bool CanSkip = true;
  std::string ButtonText;
};

}  // namespace velmora::sections
