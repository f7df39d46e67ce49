/*
 * Fetches display texts from two string tables through one shared helper that decides when the
 * fallback applies, and separately settles which of two content languages to show. Section titles,
 * and labels of sections without a place, use keys built from the section id; a section with a
 * place gets its number put into a common format.
 */
#include "sections/SectionsTexts.h"

#include "engine/core/Application.h"
#include "engine/core/Text.h"
#include "ui/localization/LocalizationNames.h"

namespace velmora::sections {

namespace text = engine::text;

namespace {

std::string LocalizeIn(ILocalizationService* localization, std::string_view table, std::string_view key,
                       std::string_view fallback) {
  if (!localization || text::IsBlank(key)) return std::string(fallback);
  std::string value = localization->GetText(key, table);
  // A text equal to its key counts as untranslated, so raw keys are not shown.
  if (text::IsBlank(value) || value == key) return std::string(fallback);
  return value;
}

constexpr std::string_view kSectionNumberKey = "section.number";

// The id is normalised first: " Intro " with "title" gives "section.intro.title". A blank id gives
// an empty key, which LocalizeIn answers with the fallback.
std::string SectionKey(std::string_view sectionId, std::string_view part) {
  const std::string id = text::ToLower(text::Trim(sectionId));
  if (id.empty()) return {};
  return "section." + id + "." + std::string(part);
}

}  // namespace

std::string SectionsTexts::SectionLabel(const learning::SectionDescriptor& section) const {
  if (section.Place() > 0) {
    // Numbered by its place in the list: the number stays, the words follow
    // the language shown.
    std::string format = LocalizeCatalog(kSectionNumberKey, {});
    // An untranslated format arrives empty, has no slot, and leads to the descriptor's own label.
    // With place 3, "Part {0}" becomes "Part 3"; only the first slot is filled.
    const auto slot = format.find("{0}");
    if (slot == std::string::npos) return section.Label();
    return format.replace(slot, 3, std::to_string(section.Place()));
  }
  return LocalizeCatalog(SectionKey(section.Id(), "label"), section.Label());
}

std::string SectionsTexts::SectionTitle(const learning::SectionDescriptor& section) const {
  return LocalizeCatalog(SectionKey(section.Id(), "title"), section.Title());
}

std::string SectionsTexts::LocalizeOr(std::string_view key, std::string_view fallback) const {
  return LocalizeIn(localization_.get(), Table, key, fallback);
}

std::string SectionsTexts::LocalizeCatalog(std::string_view key, std::string_view fallback) const {
  return LocalizeIn(localization_.get(), CatalogTable, key, fallback);
}

bool SectionsLanguage::IsRussianCode(std::string_view code) {
  return text::StartsWith(code, LocalizationNames::Russian, text::StringComparison::OrdinalIgnoreCase);
}

std::string SectionsLanguage::ResolveContentLanguage(const ILocalizationService* localization) {
  std::string code = localization ? localization->LanguageCode() : std::string();
  // A missing service and a blank code are treated alike.
  if (text::IsBlank(code)) {
    code = engine::Application::GetSystemLanguage() == engine::SystemLanguage::Russian
               ? std::string(LocalizationNames::Russian)
               : std::string(LocalizationNames::English);
  }
  // Trimmed because the prefix test would fail on a leading space. A code that is not Russian,
  // such as "de", ends as English.
  code = text::ToLower(text::Trim(code));
  return std::string(IsRussianCode(code) ? LocalizationNames::Russian : LocalizationNames::English);
}

}  // namespace velmora::sections
