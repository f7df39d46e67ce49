#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace velmora {

// One card of the home screen's stories strip, in the language asked for:
// the caption (empty for none), the picture (a built-in resource path or a
// web address; empty for none), the style key of the fallback colour and
// whether the user has seen the story's current version.
struct HomeStoryCard {
  std::string Title;
  std::string ImageAddress;
  std::string StyleKey;
  bool Seen = false;
};

// The stories the home screen's strip shows, in configuration order; the
// stories subsystem answers it from the configuration and its seen flags.
class IHomeStories {
 public:
  virtual ~IHomeStories() = default;
  virtual std::vector<HomeStoryCard> GetStoryCards(std::string_view languageCode) = 0;
  // Raised when the configuration (and so the stories) changed.
  virtual engine::Event<>& StoriesChanged() = 0;
};

}  // namespace velmora
