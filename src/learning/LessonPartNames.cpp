/*
 * Splits content ids into tokens, expands them through the group resolver and decides what an
 * empty expansion means: load nothing, or fall back to the tokens.
 */
#include "learning/LessonPartNames.h"

#include <algorithm>

#include "engine/core/Text.h"
#include "learning/StructureGroupResolver.h"

namespace velmora::learning {

namespace text = engine::text;

std::vector<std::string> LessonPartNames::Tokens(const std::vector<std::string>& contentIds) {
  std::vector<std::string> tokens;
  for (const auto& id : contentIds) {
    if (text::IsBlank(id)) continue;
    for (auto& piece : text::Split(id, ',', text::SplitTrim | text::SplitRemoveEmpty)) tokens.push_back(std::move(piece));
  }
  return tokens;
}

std::vector<std::string> LessonPartNames::FromContentIds(const std::vector<std::string>& contentIds,
                                                         IStructureGroupResolver* groups) {
  auto tokens = Tokens(contentIds);
  if (tokens.empty() || !groups) return tokens;
  auto expanded = groups->ExpandNames(tokens);
  if (!expanded.empty()) return expanded;
  const bool aliased = std::any_of(tokens.begin(), tokens.end(), [](const std::string& token) {
    return text::Contains(token, kDefaultRegionAlias, text::StringComparison::OrdinalIgnoreCase);
  });
  // Returning the tokens here would pass the region alias on as if it were a part name.
  if (aliased) return {};
  const bool excludes = std::any_of(tokens.begin(), tokens.end(), [](const std::string& token) {
    // Reading front() relies on Tokens having dropped the empty pieces.
    return token.front() == StructureGroupResolver::kExclusionMarker;
  });
  // The expansion is empty by now, so an exclusion yields no parts instead of bringing the
  // excluded tokens back as names.
  return excludes ? expanded : tokens;
}

}  // namespace velmora::learning
