#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "learning/IMarkdownService.h"
#include "learning/LessonTime.h"
#include "lesson_screen/LessonCueTimes.h"

namespace velmora {

// Where the narration is in the item's text, so that the text can follow it.
// The narration reads the text from its start to the end of its narrated
// body (the line that starts its sources, or its summary); a cue of a
// structure that the body links pins the time at which the narration reaches
// that link's first place. Between two such places, and on to the end of the
// body, the place moves on evenly with the time.
class LessonReadAlong {
 public:
  LessonReadAlong() = default;
  LessonReadAlong(std::string_view text, const std::vector<LessonCueTimes::Cue>& cues, learning::LessonTime duration,
                  learning::IMarkdownService& markdown);

  // The place the narration reads at the time: a byte offset into the text
  // with normalised line ends, before the end of the narrated body; npos
  // without a body or a duration.
  std::size_t PlaceAt(learning::LessonTime elapsed) const;

 private:
  struct Anchor {
    double milliseconds;
    double place;
  };
  std::vector<Anchor> anchors_;  // ascending in both
  std::size_t end_ = 0;          // the end of the narrated body
};

}  // namespace velmora
