// A lesson's text as the lesson screen reads it: its blocks and sections, the
// blocks of each text mode (the summary's names linked automatically), the
// inline markup and links of every line, the rendered text with its
// navigation row, and the places that the narration reads.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Text.h"
#include "engine/ui/VisualElement.h"
#include "fuzz/FuzzEngine.h"
#include "learning/MarkdownRichTextConverter.h"
#include "lesson_screen/LessonInlineMarkup.h"
#include "lesson_screen/LessonReadAlong.h"
#include "lesson_screen/LessonRegex.h"
#include "lesson_screen/LessonTextBlocks.h"
#include "lesson_screen/LessonTextRenderer.h"
#include "lesson_screen/LessonTextRules.h"

namespace {

using velmora::LessonTextBlocks;
namespace text = engine::text;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// A rule scanned by hand finds what its pattern finds.
void CheckScanner(const velmora::LessonRegex& rule, std::string_view value) {
  const auto scanned = rule.FindAll(value);
  const auto matched = rule.FindAllByPattern(value);
  Check(scanned.size() == matched.size());
  for (std::size_t i = 0; i < scanned.size(); ++i) {
    Check(scanned[i].start == matched[i].start && scanned[i].length == matched[i].length);
    Check(scanned[i].groups == matched[i].groups && scanned[i].groupStarts == matched[i].groupStarts);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velmora::fuzz::FuzzEngine::Get().Clear();
  const std::string_view lesson(reinterpret_cast<const char*>(data), size);
  const auto& rules = velmora::LessonTextRules::Get();
  CheckScanner(rules.structureLink, lesson);
  CheckScanner(rules.linkTag, lesson);
  const std::string normalised = LessonTextBlocks::NormalizeLineEnds(lesson);

  // Every block is the text at its place.
  const auto sections = LessonTextBlocks::SplitSections(lesson);
  for (const auto& section : sections.blocks) {
    for (const auto& block : section) {
      Check(block.start <= block.end && block.end <= normalised.size());
      Check(normalised.compare(block.start, block.end - block.start, block.text) == 0);
    }
  }

  velmora::LessonInlineMarkup markup;
  for (int mode = 0; mode < 3; ++mode) {
    for (const auto& block : LessonTextBlocks::GetTextModeBlockSpans(sections, mode)) {
      Check(block.end <= normalised.size());
      for (const auto& line : text::Split(block.text, '\n')) {
        const std::string rich = markup.FormatInlineText(line, velmora::LessonTextRules::kLightColours);
        CheckScanner(rules.linkTag, rich);
        const std::string plain = LessonTextBlocks::StripMarkup(rich);
        velmora::AnchorMap anchors;
        markup.AnchorStructureLinks(rich, 0, LessonTextBlocks::TextModeName(mode), anchors);
        const auto length = static_cast<int>(text::Utf16Length(plain));
        for (const auto& [id, range] : anchors) {
          Check(range.start >= 0 && range.length > 0 && range.start + range.length <= length);
          Check(!markup.ResolveNameLinkId(id).empty());
        }
        (void)markup.FormatDefinitionText(line, velmora::LessonTextRules::kCalloutDarkColours);
      }
    }
  }

  // The rendering of each mode, as a rebuild makes it.
  velmora::LessonTextRenderer::Actions actions;
  velmora::LessonTextRenderer renderer(markup, actions);
  auto container = std::make_shared<engine::ui::VisualElement>();
  for (int mode = 0; mode < 3; ++mode) {
    velmora::LessonTextRenderer::Input input;
    input.text = lesson;
    input.sections = &sections;
    input.mode = mode;
    input.nextTitle = "next";
    renderer.Render(*container, input);
    std::size_t last = 0;
    for (const auto& line : renderer.Lines()) {
      Check(line.start <= line.end && line.end <= normalised.size() && line.start >= last);
      last = line.start;
    }
  }

  // The narration's places lie in the narrated body.
  velmora::learning::MarkdownRichTextConverter converter;
  const velmora::LessonReadAlong along(lesson, {{"a", 1000}, {"b", 2000}}, velmora::learning::LessonTime(3),
                                       converter);
  for (double seconds : {0.0, 0.5, 1.5, 2.9, 3.0}) {
    const auto place = along.PlaceAt(velmora::learning::LessonTime(seconds));
    Check(place == std::string::npos || place < normalised.size());
  }
  return 0;
}
