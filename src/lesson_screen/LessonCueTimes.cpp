/*
 * Works out when structures come up during a narration, from explicit cues and from links in the
 * text. Build takes the explicit cues first, then the fractions from ExtractTextCues scaled by the
 * duration, and sorts both by time. Keys are normalized by the markdown service and compared
 * ignoring case, so a structure gets at most one cue.
 */
#include "lesson_screen/LessonCueTimes.h"

#include <algorithm>
#include <set>

#include "engine/core/Text.h"
#include "lesson_screen/LessonTextRules.h"

namespace velmora {

namespace text = engine::text;
using learning::LessonTime;

// Counts UTF-16 units: 1600 of them give 100 s, 720 or fewer give the 45 s floor, and 11520 or
// more give the 720 s ceiling.
LessonTime LessonCueTimes::EstimateDuration(std::string_view value) {
  return LessonTime(std::clamp(static_cast<double>(text::Utf16Length(value)) * 0.0625, 45.0, 720.0));
}

bool LessonCueTimes::IsPreviewTarget(std::string_view target, std::string* rest) {
  if (text::IsBlank(target)) return false;
  if (!text::StartsWith(target, kPreviewPrefix, text::StringComparison::OrdinalIgnoreCase)) return false;
  auto remainder = text::Trim(target.substr(kPreviewPrefix.size()));
  if (remainder.empty()) return false;
  if (rest) *rest = std::move(remainder);
  return true;
}

std::vector<std::pair<std::string, double>> LessonCueTimes::ExtractTextCues(
    std::string_view value, learning::IMarkdownService& markdown) {
  std::vector<std::pair<std::string, double>> out;
  if (value.empty()) return out;
  const double length = static_cast<double>(text::Utf16Length(value));
  std::set<std::string, text::IgnoreCaseLess> seen;
  text::Utf16Cursor cursor(value);
  for (const auto& match : LessonTextRules::Get().structureLink.FindAll(value)) {
    const auto target = text::Trim(match.Group(2));
    if (IsPreviewTarget(target)) continue;
    auto key = markdown.NormalizeLinkTarget(target);
    // The first link to a structure fixes its place; later ones are dropped, even when their case
    // differs.
    if (text::IsBlank(key) || !seen.insert(key).second) continue;
    const double start = static_cast<double>(cursor.Utf16Index(match.start));
    out.emplace_back(std::move(key), length > 0 ? std::clamp(start / length, 0.0, 1.0) : 0.0);
  }
  return out;
}

std::vector<LessonCueTimes::Cue> LessonCueTimes::Build(
    std::string_view value, const std::vector<learning::ExplicitCue>& explicitCues, LessonTime duration,
    learning::IMarkdownService& markdown) {
  std::vector<Cue> out;
  std::set<std::string, text::IgnoreCaseLess> keys;
  for (const auto& cue : explicitCues) {
    if (text::IsBlank(cue.Name) || IsPreviewTarget(cue.Name)) continue;
    auto key = markdown.NormalizeLinkTarget(cue.Name);
    // Negative seconds become 0. Of two cues with one key the first in the list wins, even if its
    // time is later.
    if (keys.insert(key).second) out.push_back({std::move(key), std::max(0.0, cue.Seconds * 1000.0)});
  }
  // The floor keeps length positive for a zero or negative duration. A link a quarter into the
  // text of a 200 s narration gets 0.25 * 200 * 1000 = 50000 ms.
  const double length = std::max(0.001, duration.count());
  for (auto& [key, fraction] : ExtractTextCues(value, markdown)) {
    if (keys.insert(key).second) out.push_back({key, fraction * length * 1000.0});
  }
  // By time; equal times keep their order (explicit cues first).
  std::vector<std::size_t> order(out.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // std::sort is not stable, so indices are sorted and the lower index breaks a tie.
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return out[a].milliseconds != out[b].milliseconds ? out[a].milliseconds < out[b].milliseconds : a < b;
  });
  std::vector<Cue> sorted;
  sorted.reserve(out.size());
  for (auto i : order) sorted.push_back(std::move(out[i]));
  return sorted;
}

}  // namespace velmora
