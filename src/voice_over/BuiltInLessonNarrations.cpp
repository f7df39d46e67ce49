/*
 * Turns a built-in lesson catalogue, stored as a JSON text asset, into plain narration texts. The
 * language picks the asset, the JSON becomes a CatalogFile, and each entry's body is cut where its
 * narration ends, converted from Markdown to rich text, parsed down to plain text and joined into
 * one line by Spoken. No state is kept between calls, so each call goes through all the steps
 * again.
 */
#include "voice_over/BuiltInLessonNarrations.h"

#include "engine/core/Debug.h"
#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/core/Text.h"
#include "engine/ui/RichText.h"
#include "learning/CatalogFile.h"
#include "learning/ContentCatalog.h"
#include "learning/MarkdownRichTextConverter.h"
#include "ui/localization/LocalizationNames.h"

namespace velmora {

namespace {

// One line of speech: headings, paragraphs and list items become sentences
// (a full stop added where a line ends without one), bullets are dropped.
std::string Spoken(std::string_view plain) {
  std::string spoken;
  for (auto line : engine::text::Split(plain, '\n', engine::text::SplitTrim | engine::text::SplitRemoveEmpty)) {
    std::string_view text = line;
    if (text.starts_with(learning::MarkdownRichTextConverter::kBullet)) {
      text = engine::text::TrimView(text.substr(learning::MarkdownRichTextConverter::kBullet.size()));
    }
    if (text.empty()) continue;
    if (!spoken.empty()) spoken += ' ';
    spoken += text;
    // The text just added is not empty, so back() is valid. The two lines "Cells" and "They
    // divide!" become "Cells. They divide!": the first gains a stop, the second keeps its own
    // mark.
    if (std::string_view(".!?:;").find(spoken.back()) == std::string_view::npos) spoken += '.';
  }
  return spoken;
}

}  // namespace

std::vector<LessonNarration> BuiltInLessonNarrations::NarrationsOf(std::string_view language) {
  const bool english = engine::text::EqualsIgnoreCase(language, LocalizationNames::English);
  auto asset = engine::Resources::LoadText(english ? learning::ContentCatalog::kEnglishAssetPath
                                                   : learning::ContentCatalog::kDefaultAssetPath);
  // A missing asset gives an empty list without a warning, unlike text that fails to parse.
  if (!asset) return {};
  learning::CatalogFile file;
  try {
    file = engine::json::Deserialize<learning::CatalogFile>(asset->Text());
  } catch (const engine::json::JsonParseError& e) {
    engine::Debug::LogWarning(std::string("The built-in lessons could not be read for the voice-over tool: ") +
                              e.what());
    return {};
  }
  learning::MarkdownRichTextConverter converter;
  std::vector<LessonNarration> narrations;
  for (const auto& entry : file.Entries) {
    const std::string_view body = entry.Body;
    // The cut comes before the conversion because the end position is an offset into the Markdown
    // source.
    const auto narrated = body.substr(0, learning::MarkdownRichTextConverter::FindBodyEnd(body));
    auto text = Spoken(engine::ui::RichText::Parse(converter.ToRichText(narrated)).PlainText());
    if (engine::text::IsBlank(entry.Id) || text.empty()) continue;
    narrations.push_back({entry.Id, learning::ContentCatalog::StripMarkup(entry.Title), std::move(text),
                          learning::ContentCatalog::GetSectionKey(entry)});
  }
  return narrations;
}

}  // namespace velmora
