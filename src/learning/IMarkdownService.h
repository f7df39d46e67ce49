#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "learning/LinkCue.h"

namespace velmora::learning {

// Lesson markdown: the rich text the UI draws, the links that drive the
// lesson timeline, and short link ids that stand for link targets.
class IMarkdownService {
 public:
  virtual ~IMarkdownService() = default;

  virtual std::string ToRichText(std::string_view markdown) = 0;
  // The links in text order, with their position relative to the body.
  virtual std::vector<LinkCue> ExtractLinkCues(std::string_view markdown) = 0;
  // The link id of a target (registered for ResolveAlias).
  virtual std::string NormalizeLinkTarget(std::string_view target) = 0;
  // The target a registered link id stands for, else the input.
  virtual std::string ResolveAlias(std::string_view linkId) = 0;
};

}  // namespace velmora::learning
