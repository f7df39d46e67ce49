#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// One lesson's narration in one language: the text its clip speaks.
struct LessonNarration {
  // The lesson's id; its clip is "<id>_<language>".
  std::string Id;
  std::string Title;
  // The narrated text, plain (no markup).
  std::string Text;
  // Comma-separated tags for the tool's category filter.
  std::string Tags;
};

// The lessons whose narration the voice-over tool can record anew.
class ILessonNarrations {
 public:
  virtual ~ILessonNarrations() = default;
  virtual std::vector<LessonNarration> NarrationsOf(std::string_view language) = 0;
};

}  // namespace velmora
