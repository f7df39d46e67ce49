#pragma once

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Text.h"

namespace velmora {

// The lesson text's block model: an item's text cut into blocks (paragraphs,
// headings, quotes, lists and tagged callouts), its three sections, the blocks
// each text mode shows, and the parsers that classify a block. Everything is
// recomputed from the text at every call; nothing is cached.
//
// Text mode 0 shows section 0 (the full text); mode 1 section 1 with the
// structure names of section 0 linked automatically; mode 2 section 2 or,
// when that is empty, the definition callouts of section 0.
class LessonTextBlocks {
 public:
  using TargetSet = std::set<std::string, engine::text::IgnoreCaseLess>;
  struct NameLink {
    std::string name;
    std::string target;
  };
  struct ListItem {
    std::string marker;
    std::string text;
    int nested = 0;
  };

  // Callout kinds: 0 ordinary text, 1 plain quote, 2..9 callouts (2 the
  // definition callout).
  static constexpr int kPlainQuote = 1;
  static constexpr int kDefinitionKind = 2;
  static bool IsCalloutKind(int kind) { return kind >= 2 && kind <= 9; }

  // Text-mode names (mode 0's is the default mode name of reading progress).
  static constexpr std::string_view kModeNames[3] = {"playing", "summary", "terms"};
  static std::string_view TextModeName(int mode);
  static int ParseTextModeName(std::string_view name);

  static std::vector<std::string> SplitTextBlocks(std::string_view text);
  static std::vector<std::string> SplitParagraphs(std::string_view text);
  static std::vector<std::string> SelectSectionBlocks(std::string_view text, int section);
  static std::vector<std::string> GetTextModeBlocks(std::string_view text, int mode);
  static std::vector<std::string> GetDefinitionBlocks(std::string_view text);
  static std::vector<NameLink> CollectNameLinks(std::string_view text);
  static std::string AutoLinkNames(std::string_view block, const std::vector<NameLink>& pairs, TargetSet& targets);
  static bool IsInsideInlineMarkup(std::string_view text, std::size_t position);
  static bool IsDefinitionBlock(std::string_view block);
  static bool HasTextModeContent(std::string_view text, int mode);

  static bool TryParseTaggedBlock(std::string_view block, int& kind, std::string& body);
  static bool TryParseCalloutKind(std::string_view word, int& kind);
  static std::string CleanCalloutBody(std::string_view body, int kind);
  static bool TryParseHeading(std::string_view block, int& level, std::string& title);
  static bool IsQuoteLine(std::string_view line);
  static std::string StripQuoteMarkers(std::string_view block);
  static int DetectQuoteKind(std::string& text);
  static bool IsListItemLine(std::string_view line);
  static ListItem ParseListItem(std::string_view line);
  static bool TryParseList(std::string_view block, std::vector<ListItem>& items);

  // Rich text without its tags, the four escaped characters decoded.
  static std::string StripMarkup(std::string_view text);
  // White-space runs as one space, trimmed.
  static std::string NormalizeSpaces(std::string_view text);
};

}  // namespace velmora
