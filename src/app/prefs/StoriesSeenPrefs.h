#pragma once

#include <optional>
#include <string_view>

namespace velmora {

// The application version at which the user last saw the stories.
class StoriesSeenPrefs {
 public:
  static constexpr std::string_view kVersionKey = "stories.seenVersion";

  // Writes the number as invariant text and saves the preferences.
  static void SaveStoriesSeenVersion(double version);
  // The stored number; none when nothing (or no number) is stored.
  static std::optional<double> LoadStoriesSeenVersion();
};

}  // namespace velmora
