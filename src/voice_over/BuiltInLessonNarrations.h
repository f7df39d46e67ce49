#pragma once

#include "voice_over/ILessonNarrations.h"

namespace velmora {

// The narrations of the built-in lesson catalogue of a language (the
// English one for English, the default one otherwise): each lesson's body up
// to where its narration ends, as plain text in one line of sentences,
// tagged with its section.
class BuiltInLessonNarrations final : public ILessonNarrations {
 public:
  std::vector<LessonNarration> NarrationsOf(std::string_view language) override;
};

}  // namespace velmora
