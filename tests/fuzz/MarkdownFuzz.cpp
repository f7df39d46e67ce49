// Lesson bodies in markdown, as the lesson screen turns them into rich text
// and narration cues.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/ui/RichText.h"
#include "learning/MarkdownRichTextConverter.h"

// Checks the positions that the conversion reports: links in the parsed rich text must end within
// its plain text, cue positions must be finite, and FindLinks ranges must lie within the markdown
// itself.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view markdown(reinterpret_cast<const char*>(data), size);
  velmora::learning::MarkdownRichTextConverter converter;
  auto text = engine::ui::RichText::Parse(converter.ToRichText(markdown));
  for (const auto& link : text.Links()) {
    if (link.byteStart + link.byteLength > text.PlainText().size()) __builtin_trap();
  }
  for (const auto& cue : converter.ExtractLinkCues(markdown)) {
    if (!std::isfinite(cue.Position)) __builtin_trap();
    (void)converter.ResolveAlias(cue.Target);
  }
  for (const auto& match : velmora::learning::MarkdownRichTextConverter::FindLinks(markdown)) {
    // The two tests together bound start as well; an empty match at the very end passes.
    if (match.end > markdown.size() || match.start > match.end) __builtin_trap();
  }
  return 0;
}
