#pragma once

#include <optional>
#include <string_view>

#include "learning/MarkdownRichTextConverter.h"
#include "lesson_screen/LessonRegex.h"

namespace velmora {

// The lesson text's syntax: the rules that cut an item's text into blocks and
// read its inline markup, compiled once per process, and the literals they go
// with. Item texts that the catalogue delivers are written in this syntax:
//
//   ## @summary                 section markers (see the markers below)
//   ::: definition              a tagged callout, kept whole across blank lines
//   Femur — the thigh bone.
//   :::
//   > Note: a quote             a quote whose label gives it a callout kind
//   - item / * item / 1. item   lists (two spaces or more indent a nested item)
//   [femur](Femur.lt)           a structure link: shown text and target
//   ![alt](images/femur)        an image
//   **bold**, *italic*, _italic_, ~~struck~~, __underlined__ (the marks the
//   narration's markdown reads too)
class LessonTextRules {
 public:
  // Rich-text colour pairs (normal link, visited link).
  struct LinkColours {
    std::string_view normal;
    std::string_view visited;
  };

  static const LessonTextRules& Get();
  // The first structure link at or after the byte offset: '[' (not after
  // '!'), a shown text without brackets, "](", a target without parentheses,
  // ')'. The pattern's parts are greedy runs that cannot give back a bracket,
  // so a plain scan finds what the pattern finds.
  static std::optional<LessonRegex::Match> FindStructureLink(std::string_view text, std::size_t from);
  // The first opening link tag at or after the byte offset: "<link=\"" in any
  // letter case (the Kelvin sign folds to k), an id without quotes, "\">".
  static std::optional<LessonRegex::Match> FindLinkTag(std::string_view text, std::size_t from);

  // Group 1 the shown text, 2 the target. Found by FindStructureLink, as the
  // pattern says (it runs on every line).
  LessonRegex structureLink{R"((?<!!)\[([^\[\]]+)\]\(([^()]+)\))", LessonRegex::Singleline, "](",
                            &FindStructureLink};
  // An opening link tag of the rich text; group 1 its id. Found by
  // FindLinkTag (it runs on every label).
  LessonRegex linkTag{R"re(<link="([^"]*)">)re", LessonRegex::IgnoreCase, "=\"", &FindLinkTag};
  // Group 1 the alternative text, 2 the source.
  LessonRegex image{R"(!\[([^\]]*)\]\(([^()]+)\))", LessonRegex::Singleline, "!["};
  // Group 1 the marker run (its length is the level), 2 the title.
  LessonRegex heading{R"(^(#{1,6})[ \t]+(.+)$)", LessonRegex::None, "#"};
  // Group 1 the number, 2 the item text.
  LessonRegex numberedItem{R"(^(\d+)[.)][ \t]+(.*)$)"};
  LessonRegex bold{R"(\*\*(?!\s)(.+?)\*\*)", LessonRegex::None, "**"};
  // A single '*' or '_' that no word character (nor another '*') touches on
  // the outside. The delimiter comes first and the look behind it second, so
  // that the search can jump from one delimiter to the next.
  LessonRegex italicStar{R"(\*(?<![*\w]\*)(?![\s*])(.+?)(?<!\s)\*(?![*\w]))", LessonRegex::Singleline, "*"};
  LessonRegex italicUnderscore{R"(_(?<!\w_)(?![\s_])(.+?)(?<!\s)_(?!\w))", LessonRegex::None, "_"};
  LessonRegex strike{R"(~~(?!\s)(.+?)~~)", LessonRegex::None, "~~"};
  // A doubled '_' (the single one's rule never takes one that touches
  // another '_').
  LessonRegex underline{R"(__(?!\s)(.+?)__)", LessonRegex::None, "__"};
  // Callout labels of kinds 2..9 at the start of a text ("Definition:").
  LessonRegex calloutLabels[8] = {
      {R"(^\s*\**\s*(definition|term|определение|термин)\s*:\s*\**\s*)", LessonRegex::IgnoreCase, ":"},
      {R"(^\s*\**\s*(note|заметка|примечание)\s*:\s*\**\s*)", LessonRegex::IgnoreCase, ":"},
      {R"(^\s*\**\s*(tip|hint|совет|подсказка)\s*:\s*\**\s*)", LessonRegex::IgnoreCase, ":"},
      {R"(^\s*\**\s*(warning|caution|внимание|осторожно)\s*:\s*\**\s*)", LessonRegex::IgnoreCase, ":"},
      {R"(^\s*\**\s*(important|важно)\s*:\s*\**\s*)", LessonRegex::IgnoreCase, ":"},
      {R"(^\s*\**\s*(example|пример)\s*:\s*\**\s*)", LessonRegex::IgnoreCase, ":"},
      {R"(^\s*\**\s*(clinical|clinic|клиника)\s*:\s*\**\s*)", LessonRegex::IgnoreCase, ":"},
      {R"(^\s*\**\s*(summary|итог|итоги)\s*:\s*\**\s*)", LessonRegex::IgnoreCase, ":"},
  };
  // ::: kind ... ::: on lines of their own; group 1 the kind word, 2 the body.
  LessonRegex taggedBlock{R"(^[ \t]*:::[ \t]*([\p{L}\w-]+)[ \t]*\n(.*?)\n[ \t]*:::[ \t]*$)",
                          LessonRegex::IgnoreCase | LessonRegex::Multiline | LessonRegex::Singleline, ":::"};
  // Blank lines between paragraphs.
  LessonRegex paragraphSeparator{R"(\n[ \t]*\n)", LessonRegex::None, "\n"};
  // White-space runs (search phrases are split by it, spaces collapsed to one).
  LessonRegex whiteSpace{R"(\s+)"};

  // Section markers: headings whose trimmed, lower-cased title is one of them.
  static constexpr const auto& kSectionMarkers = learning::MarkdownRichTextConverter::kSectionMarkers;
  // Kind words of tagged blocks, for kinds 2..9.
  static constexpr std::string_view kKindWords[8] = {"definition", "note",     "tip",      "warning",
                                                     "important",  "example",  "clinical", "summary"};
  static constexpr std::string_view kBulletMarkers[2] = {"- ", "* "};
  static constexpr std::string_view kBulletGlyph = "\u2022";
  static constexpr std::string_view kNumberSuffix = ".";
  static constexpr std::string_view kListSeparator = " ";
  static constexpr char kQuoteMarker = '>';
  static constexpr std::string_view kLineFeed = "\n";
  static constexpr std::string_view kCrLf = "\r\n";
  // The text's own link syntax, as AutoLinkNames writes it.
  static constexpr std::string_view kLinkOpen = "[";
  static constexpr std::string_view kLinkSeparator = "](";
  static constexpr std::string_view kLinkClose = ")";
  // Boundaries around an automatically linked name: not inside a word.
  static constexpr std::string_view kNamePrefix = R"((?<![\p{L}\p{N}_]))";
  static constexpr std::string_view kNameSuffix = R"((?![\p{L}\p{N}_]))";

  // Rich-text literals.
  static constexpr std::string_view kBoldOpen = "<b>";
  static constexpr std::string_view kBoldClose = "</b>";
  static constexpr std::string_view kItalicOpen = "<i>";
  static constexpr std::string_view kItalicClose = "</i>";
  static constexpr std::string_view kStrikeOpen = "<s>";
  static constexpr std::string_view kStrikeClose = "</s>";
  static constexpr std::string_view kUnderlineOpen = "<u>";
  static constexpr std::string_view kUnderlineClose = "</u>";
  static constexpr std::string_view kBoldMarker = "**";
  static constexpr std::string_view kRichLinkOpen = "<link=\"";
  static constexpr std::string_view kRichLinkTagClose = "\">";
  static constexpr std::string_view kRichLinkToColour = "\"><color=";
  static constexpr std::string_view kRichColourClose = "</color></link>";
  static constexpr std::string_view kRichLinkClose = "</link>";
  static constexpr std::string_view kMarkOpen = "<mark=";
  static constexpr std::string_view kMarkToColour = "><color=";
  static constexpr std::string_view kTagEnd = ">";
  static constexpr std::string_view kMarkClose = "</color></mark>";
  static constexpr std::string_view kMarkLinkClose = "</color></mark></link>";
  static constexpr std::string_view kLinkToMark = "\"><mark=";
  // The attribute quote inside a link id, and what stands for it there.
  static constexpr std::string_view kAttributeQuote = "\"";
  static constexpr std::string_view kQuoteSubstitute = "\u02BA";
  // Ids: hashed structure names, per-label anchors, notes of the two kinds.
  static constexpr std::size_t kMaxPlainLinkId = 100;
  static constexpr std::string_view kHashedLinkPrefix = "h:";
  static constexpr std::string_view kAnchorPrefix = "a:";
  static constexpr std::string_view kUserNoteLinkPrefix = "note:";
  static constexpr std::string_view kRecordLinkPrefix = "rec:";
  // Placeholders for links while the inline rules run (never in lesson text).
  static constexpr std::string_view kPlaceholderOpen = "\u0001L";
  static constexpr std::string_view kPlaceholderClose = "\u0002";
  // The ASCII separator between a definition's term and its text.
  static constexpr std::string_view kDefinitionSeparator = " - ";

  static constexpr LinkColours kLightColours{"#2563EB", "#7C3AED"};
  static constexpr LinkColours kCalloutDarkColours{"#93C5FD", "#C4B5FD"};

  LessonTextRules() = default;
  LessonTextRules(const LessonTextRules&) = delete;
  LessonTextRules& operator=(const LessonTextRules&) = delete;
};

}  // namespace velmora
