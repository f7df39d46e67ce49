/*
 * Maps narration time to a byte place in the text by straight-line interpolation between anchors.
 * The constructor matches the body's structure links with the cue times and keeps the pairs that
 * rise in both time and place, between a start and an end anchor. PlaceAt then finds the two
 * anchors around a time by binary search.
 */
#include "lesson_screen/LessonReadAlong.h"

#include <algorithm>
#include <map>

#include "engine/core/Text.h"
#include "learning/MarkdownRichTextConverter.h"
#include "lesson_screen/LessonTextBlocks.h"
#include "lesson_screen/LessonTextRules.h"

namespace velmora {

namespace text = engine::text;

LessonReadAlong::LessonReadAlong(std::string_view value, const std::vector<LessonCueTimes::Cue>& cues,
                                 learning::LessonTime duration, learning::IMarkdownService& markdown) {
  const std::string normalised = LessonTextBlocks::NormalizeLineEnds(value);
  const double total = duration.count() * 1000.0;
  end_ = learning::MarkdownRichTextConverter::FindBodyEnd(normalised);
  // Leaving anchors_ empty here is what makes PlaceAt answer npos; the negated test also catches a
  // NaN duration.
  if (end_ == 0 || !(total > 0)) return;
  std::map<std::string, double, text::IgnoreCaseLess> times;
  // try_emplace keeps the first cue of a key, so later duplicates don't move its time.
  for (const auto& cue : cues) times.try_emplace(cue.key, cue.milliseconds);
  std::vector<Anchor> pinned;
  std::map<std::string, bool, text::IgnoreCaseLess> seen;
  const std::string_view body = std::string_view(normalised).substr(0, end_);
  for (const auto& match : LessonTextRules::Get().structureLink.FindAll(body)) {
    const auto target = text::Trim(match.Group(2));
    if (LessonCueTimes::IsPreviewTarget(target)) continue;
    const auto key = markdown.NormalizeLinkTarget(target);
    // Only the first link of each structure may pin a place; repeats are skipped even if the first
    // had no usable time.
    if (text::IsBlank(key) || !seen.try_emplace(key, true).second) continue;
    const auto time = times.find(key);
    // The bounds are strict because 0 and the full duration belong to the outer anchors.
    if (time != times.end() && time->second > 0 && time->second < total) {
      pinned.push_back({time->second, static_cast<double>(match.start)});
    }
  }
  std::sort(pinned.begin(), pinned.end(), [](const Anchor& a, const Anchor& b) {
    return a.milliseconds != b.milliseconds ? a.milliseconds < b.milliseconds : a.place < b.place;
  });
  // Times and places both ascending: a cue that comes up before a link
  // earlier in the text is no pin.
  anchors_.push_back({0.0, 0.0});
  for (const auto& anchor : pinned) {
    // With pins (10 s, 500), (20 s, 300) and (30 s, 800), the second is dropped. Times must rise
    // strictly, so of two pins at one time the earlier place stays.
    if (anchor.milliseconds > anchors_.back().milliseconds && anchor.place >= anchors_.back().place) {
      anchors_.push_back(anchor);
    }
  }
  anchors_.push_back({total, static_cast<double>(end_)});
}

std::size_t LessonReadAlong::PlaceAt(learning::LessonTime elapsed) const {
  if (anchors_.size() < 2) return std::string::npos;
  const double ms = std::clamp(elapsed.count() * 1000.0, 0.0, anchors_.back().milliseconds);
  auto next = std::upper_bound(anchors_.begin(), anchors_.end(), ms,
                               [](double value, const Anchor& anchor) { return value < anchor.milliseconds; });
  // At the full duration upper_bound finds nothing, so the last anchor is the right end. The
  // anchor at 0 guarantees that next - 1 exists.
  if (next == anchors_.end()) next = anchors_.end() - 1;
  const auto& before = *(next - 1);
  const double span = next->milliseconds - before.milliseconds;
  // Between (0 ms, 0) and (10000 ms, 500), 4 s gives place 200.
  const double place =
      span > 0 ? before.place + (next->place - before.place) * (ms - before.milliseconds) / span : before.place;
  // The final anchor lies at end_ itself, so the result is held one byte inside the body.
  return std::min(static_cast<std::size_t>(place), end_ - 1);
}

}  // namespace velmora
