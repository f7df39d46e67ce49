#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "learning/ExplicitCue.h"
#include "learning/IMarkdownService.h"
#include "learning/LessonTime.h"

namespace velmora {

// The cue times of a lesson: when each structure the lesson names comes up
// on the narration's clock. Explicit cues win; every further structure link
// of the text comes up at its place in the text, scaled to the narration's
// length. Links to a preview ("preview:images/arm") are no cues.
class LessonCueTimes {
 public:
  static constexpr std::string_view kPreviewPrefix = "preview:";

  struct Cue {
    std::string key;
    double milliseconds = 0;
  };

  // 0.0625 s a character, 45 s to 720 s: the length of a lesson without a clip.
  static learning::LessonTime EstimateDuration(std::string_view text);
  // A link target with the preview prefix and something after it (given in rest).
  static bool IsPreviewTarget(std::string_view target, std::string* rest = nullptr);
  // (structure key, place in the text 0..1) of each first link to a structure.
  static std::vector<std::pair<std::string, double>> ExtractTextCues(std::string_view text,
                                                                     learning::IMarkdownService& markdown);
  // The cues sorted by time (equal times keep explicit cues first).
  static std::vector<Cue> Build(std::string_view text, const std::vector<learning::ExplicitCue>& explicitCues,
                                learning::LessonTime duration, learning::IMarkdownService& markdown);
};

}  // namespace velmora
