// The narration cue index: read by NarrationCueIndex, and its cue times
// turned into the lesson's cue tables the way the narrated lesson and the
// lesson screen turn them.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "FuzzEngine.h"
#include "app/logging/ConsoleLogService.h"
#include "engine/core/Json.h"
#include "learning/CueIndexFile.h"
#include "learning/MarkdownRichTextConverter.h"
#include "learning/NarratedLessonPresenter.h"
#include "learning/NarrationCueIndex.h"
#include "lesson_screen/LessonCueTimes.h"

// Loads the same bytes into NarrationCueIndex and into a plain CueIndexFile, whose keys then serve
// to ask the index for cues. Those cues pass through both table builders at three durations, zero
// included. A negative or NaN time traps, and so does a LessonCueTimes list that runs backwards.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmora;
  using namespace velmora::learning;
  fuzz::FuzzEngine::Get().Clear();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  NarrationCueIndex index(std::make_shared<ConsoleLogService>());
  index.LoadCueIndexText(text);
  auto file = engine::json::TryDeserialize<CueIndexFile>(text);
  // Text that does not parse has still been through LoadCueIndexText; it only gives no keys to
  // look up.
  if (!file) return 0;

  MarkdownRichTextConverter markdown;
  constexpr std::string_view body = "The [heart](Heart) beats; the [lungs](lungs) breathe.";
  for (const auto& entry : file->Entries) {
    const auto cues = index.GetCues(entry.Key);
    for (double seconds : {0.0, 0.5, 95.0}) {
      const LessonTime duration(seconds);
      for (const auto& [name, milliseconds] : NarratedLessonPresenter::BuildCueTable(
               cues, NarratedLessonPresenter::ExtractTranscriptCues(std::string(body), markdown), duration)) {
        // The negated >= also catches NaN, which a plain "milliseconds < 0" would let pass.
        if (!(milliseconds >= 0)) __builtin_trap();
      }
      const auto timed = LessonCueTimes::Build(body, cues, duration, markdown);
      for (std::size_t i = 0; i < timed.size(); ++i) {
        if (!(timed[i].milliseconds >= 0)) __builtin_trap();
        // Equal neighbours are allowed, so cues may share a time.
        if (i > 0 && timed[i].milliseconds < timed[i - 1].milliseconds) __builtin_trap();
      }
    }
  }
  return 0;
}
