/*
 * Turns a structure record into display texts, preferring the localization table and falling back
 * where it has no usable text. Fallbacks differ by field: a name falls back to the record's own, a
 * missing description stays empty, and the empty-selection texts use the constants below. All
 * methods are static and hold no state, and the localization service may be null.
 */
#include "main_viewer/StructureInfoTexts.h"

#include "engine/core/Text.h"
#include "scene/structures/StructureRecord.h"
#include "ui/localization/ILocalizationService.h"
#include "ui/localization/LocalizationNames.h"
#include "ui/localization/StructureDisplayName.h"

namespace velmora {

namespace {

constexpr std::string_view kNoSelectionTitleKey = "viewer.info.empty_title";
constexpr std::string_view kNoSelectionTitle = "Select a structure";
constexpr std::string_view kNoSelectionHintKey = "viewer.info.empty_hint";
constexpr std::string_view kNoSelectionHint = "Click a structure of the model to read its name and description.";
constexpr std::string_view kNoSelectionHintHandheldKey = "viewer.info.empty_hint_handheld";
constexpr std::string_view kNoSelectionHintHandheld = "Tap a structure of the model to read its name and description.";

// The order matters: replacing the lone newline first would break up each pair and leave its
// carriage return in the text.
constexpr std::string_view kLineBreaks[] = {"\r\n", "\n"};
constexpr std::string_view kSeparator = " ";
constexpr std::string_view kDoubledSeparator = "  ";

}  // namespace

bool StructureInfoTexts::IsBlankOrKey(const std::string& text, std::string_view key) {
  // A lookup that returns the key itself is treated as a missing entry, so raw keys do not reach
  // the screen.
  return engine::text::IsBlank(text) || text == key;
}

std::string StructureInfoTexts::LocalizedOr(ILocalizationService* localization, std::string_view key,
                                            std::string_view fallback) {
  if (!localization) return std::string(fallback);
  std::string text = localization->GetText(key, LocalizationNames::UiTable);
  return IsBlankOrKey(text, key) ? std::string(fallback) : text;
}

StructureInfoTexts::Texts StructureInfoTexts::ForRecord(const StructureRecord& record,
                                                        ILocalizationService* localization) {
  Texts texts;
  texts.name = StructureDisplayName::Of(record.NameKey, localization, record.Name);
  if (localization) {
    texts.description = localization->GetText(record.DescriptionKey, LocalizationNames::UiTable);
    // Cleared rather than replaced, because the record's name is the only text here with a
    // substitute.
    if (IsBlankOrKey(texts.description, record.DescriptionKey)) texts.description.clear();
  }
  texts.identifier = IdentifierLine(record.Id);
  return texts;
}

std::string StructureInfoTexts::IdentifierLine(std::string_view id) {
  if (engine::text::IsBlank(id)) return {};
  auto underscore = id.find('_');
  // Cuts at the first underscore only: "a_b_c" leaves "b_c". In "abc_" nothing follows the
  // underscore, so the whole id is kept instead of an empty line.
  std::string line = engine::text::Trim(underscore != std::string_view::npos && underscore + 1 < id.size()
                                            ? id.substr(underscore + 1)
                                            : id);
  // The model's name of the structure; its side is in the name above.
  for (auto marker : {StructureRecord::kLeftIdMarker, StructureRecord::kRightIdMarker}) {
    // The line must be longer than the marker, so one made up of the marker alone is not emptied.
    // At most one ending is removed: a line of 12 characters ending in a marker of 2 keeps the
    // first 10, less any trailing spaces.
    if (line.size() > marker.size() && engine::text::EndsWith(line, marker)) {
      return engine::text::TrimEnd(std::string_view(line).substr(0, line.size() - marker.size()));
    }
  }
  return StructureDisplayName::ModelName(line);
}

std::string StructureInfoTexts::OneLineDescription(std::string_view description) {
  if (engine::text::IsBlank(description)) return {};
  std::string text(description);
  for (auto lineBreak : kLineBreaks) text = engine::text::Replace(text, lineBreak, kSeparator);
  text = engine::text::Trim(text);
  // Repeated because one pass can leave new doubles: four spaces become two, and only the next
  // pass makes them one. Each replacement shortens the text, so the loop ends.
  while (text.find(kDoubledSeparator) != std::string::npos) {
    text = engine::text::Replace(text, kDoubledSeparator, kSeparator);
  }
  return text;
}

std::string StructureInfoTexts::NoSelectionTitle(ILocalizationService* localization) {
  return LocalizedOr(localization, kNoSelectionTitleKey, kNoSelectionTitle);
}

std::string StructureInfoTexts::NoSelectionHint(ILocalizationService* localization, bool handheld) {
  // Each key is paired with the fallback of the same wording, so a missing translation still says
  // tap on a handheld and click elsewhere.
  return handheld ? LocalizedOr(localization, kNoSelectionHintHandheldKey, kNoSelectionHintHandheld)
                  : LocalizedOr(localization, kNoSelectionHintKey, kNoSelectionHint);
}

}  // namespace velmora
