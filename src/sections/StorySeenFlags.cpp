/*
 * Remembers seen stories as integer preferences. Reading and marking both build their key through
 * GetStorySeenKey, so a caller must pass the same entry and list index to both to reach the same
 * flag.
 */
#include "sections/StorySeenFlags.h"

#include "engine/core/PreferencesStore.h"
#include "engine/core/Text.h"

namespace velmora::sections {

namespace text = engine::text;

std::string StorySeenFlags::StoryKeyPart(const StoryEntry* entry, int index) {
  if (entry && !text::IsBlank(entry->Id)) return text::Trim(entry->Id);
  // Index 0 gives "story-1".
  return text::Replace(PositionFormat, "{0}", std::to_string(index + 1));
}

std::string StorySeenFlags::SanitizeStoryKey(std::string_view value) {
  if (text::IsBlank(value)) return {};
  const std::string trimmed = text::Trim(value);
  std::string result;
  std::size_t offset = 0;
  // DecodeNext moves offset past a whole code point, so a multi-byte letter is kept intact and a
  // multi-byte symbol becomes a single '_'.
  while (offset < trimmed.size()) {
    const char32_t c = text::DecodeNext(trimmed, offset);
    const bool kept = text::IsLetter(c) || text::IsDigit(c) || c == U'-' || c == U'_';
    text::AppendUtf8(result, kept ? c : U'_');
  }
  return result;
}

// An entry with id " News 1 " and version 0 gives "stories.seen.News_1.v1".
std::string StorySeenFlags::GetStorySeenKey(const StoryEntry* entry, int index) {
  return std::string(KeyPrefix) + SanitizeStoryKey(StoryKeyPart(entry, index)) + std::string(Separator) +
         std::to_string(StoryVersion(entry));
}

bool StorySeenFlags::IsStorySeen(const StoryEntry* entry, int index) {
  const std::string key = GetStorySeenKey(entry, index);
  return !text::IsBlank(key) && engine::PlayerPrefs::GetInt(key, 0) == 1;
}

void StorySeenFlags::MarkStorySeen(const StoryEntry* entry, int index) {
  const std::string key = GetStorySeenKey(entry, index);
  if (text::IsBlank(key)) return;
  engine::PlayerPrefs::SetInt(key, 1);
  engine::PlayerPrefs::Save();
}

bool StorySeenFlags::HasUnseenStory(const std::vector<StoryEntry>& entries) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // The index counts disabled entries too, so disabling one leaves the position keys of those
    // after it unchanged.
    if (entries[i].Enabled && !IsStorySeen(&entries[i], static_cast<int>(i))) return true;
  }
  return false;
}

}  // namespace velmora::sections
