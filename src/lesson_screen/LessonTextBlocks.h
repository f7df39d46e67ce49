#pragma once

#include <cstddef>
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
  // A block and where it stands in the text with normalised line ends (byte
  // offsets of the trimmed block).
  struct Block {
    std::string text;
    std::size_t start = 0;
    std::size_t end = 0;
  };
  // The blocks of the three sections, in text order.
  struct Sections {
    std::vector<Block> blocks[3];
    bool hasMarker[3] = {false, false, false};  // a marker heading of the section stands in the text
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

  // CR LF and lone CR as LF: the text that blocks and their places refer to.
  static std::string NormalizeLineEnds(std::string_view text);
  static std::vector<Block> SplitTextBlockSpans(std::string_view text);
  static std::vector<std::string> SplitTextBlocks(std::string_view text);
  static std::vector<std::string> SplitParagraphs(std::string_view text);
  static Sections SplitSections(std::string_view text);
  static std::vector<std::string> SelectSectionBlocks(std::string_view text, int section);
  static std::vector<std::string> GetTextModeBlocks(std::string_view text, int mode);
  // The blocks a mode shows, each with the place of the block it comes from
  // (mode 1's blocks carry their automatic links).
  static std::vector<Block> GetTextModeBlockSpans(std::string_view text, int mode);
  static std::vector<Block> GetTextModeBlockSpans(const Sections& sections, int mode);
  // The same blocks without copying a section that a mode shows as it is:
  // a section's own list, or `made` filled with the mode's blocks.
  static const std::vector<Block>& ModeBlocks(const Sections& sections, int mode, std::vector<Block>& made);
  static std::vector<std::string> GetDefinitionBlocks(std::string_view text);
  static std::vector<NameLink> CollectNameLinks(std::string_view text);
  static std::vector<NameLink> CollectNameLinks(const Sections& sections);
  static std::string AutoLinkNames(std::string_view block, const std::vector<NameLink>& pairs, TargetSet& targets);
  static bool IsInsideInlineMarkup(std::string_view text, std::size_t position);
  static bool IsDefinitionBlock(std::string_view block);
  static bool HasTextModeContent(std::string_view text, int mode);
  static bool HasTextModeContent(const Sections& sections, int mode);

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
  // A block whose first line is no list item but a later line is: the lines
  // before that one (the lead, "Sources:") and the rest from it on, as it
  // stands at the end of the block.
  static bool TrySplitListLead(std::string_view block, std::string& lead, std::string& rest);

  // Rich text without its tags, the four escaped characters decoded.
  static std::string StripMarkup(std::string_view text);
  // The same, and each of `places` (byte offsets into the rich text, in
  // ascending order) turned into the byte offset of the plain text that
  // stands there (a place inside a tag: where the tag was taken out).
  static std::string StripMarkup(std::string_view text, std::vector<std::size_t>& places);
  // White-space runs as one space, trimmed.
  static std::string NormalizeSpaces(std::string_view text);
};

}  // namespace velmora
