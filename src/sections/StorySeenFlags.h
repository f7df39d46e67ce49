#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sections/StoryRecords.h"

namespace velmora::sections {

// Which stories the user has seen: one preference per story key part and
// version (value 1 = seen). Raising a story's version makes it unseen again.
// An id-less story is named by its 1-based position in the list it was read
// from, so reordering id-less stories moves their flags.
class StorySeenFlags {
 public:
  static constexpr std::string_view KeyPrefix = "stories.seen.";
  static constexpr std::string_view Separator = ".v";
  // Filled with the 1-based position of an id-less story.
  static constexpr std::string_view PositionFormat = "story-{0}";

  // The trimmed id, or the position text for an id-less (or missing) story;
  // also the story's name in reports and log lines.
  static std::string StoryKeyPart(const StoryEntry* entry, int index);
  static int StoryVersion(const StoryEntry* entry) { return entry ? entry->EffectiveVersion() : 1; }
  static std::string GetStorySeenKey(const StoryEntry* entry, int index);
  // Trimmed; every character but letters, decimal digits, '-' and '_'
  // becomes '_'. Blank gives the empty text.
  static std::string SanitizeStoryKey(std::string_view text);
  static bool IsStorySeen(const StoryEntry* entry, int index);
  // Stores the flag and saves the preferences at once.
  static void MarkStorySeen(const StoryEntry* entry, int index);
  // Whether an enabled story of the list has not been seen under its position.
  static bool HasUnseenStory(const std::vector<StoryEntry>& entries);
};

}  // namespace velmora::sections
