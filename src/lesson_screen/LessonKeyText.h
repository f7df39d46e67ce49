#pragma once

#include <string_view>

namespace velmora {

// A text of the lesson screen: its key in the screen's string table and the
// text shown when the table has none.
struct LessonKeyText {
  std::string_view key;
  std::string_view fallback;
};

// The names of the three text modes, as buttons and subtitles show them.
inline constexpr LessonKeyText kLessonModeTitles[3] = {
    {"lesson.mode.full", "Full text"}, {"lesson.mode.summary", "Summary"}, {"lesson.mode.terms", "Terms"}};

}  // namespace velmora
