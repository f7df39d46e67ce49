#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Text.h"
#include "learning/IMarkdownService.h"

namespace velmora::learning {

// Lightweight lesson markdown to the engine's rich text. Ten rules run in
// order, each over the whole result of the one before:
//   1 "# " headings (level 2 and 3 have their own size, every other level the
//     general one), 2 "- " / "* " / "+ " bullets, 3 "1. " / "1) " numbered
//     items, 4 "> " quotes (line rules, at any line), then the span rules
//   5 **bold**, 6 *italic*, 7 _italic_, 8 __underline__, 9 ~~strike~~ and
//   10 [text](target) links, whose tag carries the target's link id.
// Span delimiters match lazily across lines; a delimiter inside a link's
// target is part of the target (targets hold '*' wildcards and '_' names).
// Anything else, rich-text tags included, passes through unchanged.
//
// Link ids are the normalised targets; a target longer than 100 characters,
// or one holding a character that cannot stand inside a tag attribute
// (" < >), gets the hashed id instead. Ids are registered for ResolveAlias
// for the rest of the run; the first target of an id (ignoring case) stays.
class MarkdownRichTextConverter final : public IMarkdownService {
 public:
  static constexpr std::size_t kMaxPlainIdLength = 100;
  static constexpr std::string_view kHashedIdPrefix = "h:";
  static constexpr std::string_view kHeadingTag = "<size=150%><b>";
  static constexpr std::string_view kHeading2Tag = "<size=130%><b>";
  static constexpr std::string_view kHeading3Tag = "<size=115%><b>";
  static constexpr std::string_view kHeadingCloseTag = "</b></size>";
  static constexpr std::string_view kBullet = "\u2022 ";
  static constexpr std::string_view kNumberSeparator = ". ";
  static constexpr std::string_view kQuoteOpen = "<i><color=#8C8C8C>";
  static constexpr std::string_view kQuoteClose = "</color></i>";
  static constexpr std::string_view kLinkStyleOpen = "<color=#3B82F6><u>";
  static constexpr std::string_view kLinkStyleClose = "</u></color>";
  // Lines that end the narrated body (ignoring case, optional '#'s and ':').
  static constexpr std::string_view kBodyEndWords[] = {"sources", "references", "источники", "литература"};
  // Headings ("## @summary") that start a section of a lesson text: the full
  // text, its summary and its terms. The summary and the terms are not
  // narrated, so their headings end the narrated body too.
  static constexpr std::string_view kSectionMarkers[3] = {"@text", "@summary", "@terms"};

  std::string ToRichText(std::string_view markdown) override;
  std::vector<LinkCue> ExtractLinkCues(std::string_view markdown) override;
  std::string NormalizeLinkTarget(std::string_view target) override;
  std::string ResolveAlias(std::string_view linkId) override;

  // SHA-1 of the UTF-8 text; its first 8 bytes as 16 lowercase hex digits.
  static std::string ComputeShortHash(std::string_view text);

  // A [text](target) link: byte offsets of the whole match and its groups.
  struct LinkMatch {
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t textStart = 0;
    std::size_t textEnd = 0;
    std::size_t targetStart = 0;
    std::size_t targetEnd = 0;
  };
  // Every link of the text, leftmost first, as the link rule matches them.
  static std::vector<LinkMatch> FindLinks(std::string_view text);
  // Byte offset of the first line that ends the narrated body (a sources
  // line, or the summary's or the terms' heading), or the size.
  static std::size_t FindBodyEnd(std::string_view text);

 private:
  std::unordered_map<std::string, std::string, engine::text::IgnoreCaseHash, engine::text::IgnoreCaseEqual> links_;
};

}  // namespace velmora::learning
