#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "learning/SectionDescriptor.h"
#include "ui/localization/ILocalizationService.h"

namespace velmora::sections {

// The texts of the section and story screens: a key of their string table
// (assets/localization/dictionaries/Sections), or a fixed fallback when the
// table has no translation (a blank text, or the key itself).
class SectionsTexts {
 public:
  static constexpr std::string_view Table = "Sections";
  // The catalogue's own table: section and entry texts and number labels.
  static constexpr std::string_view CatalogTable = "Learning";

  explicit SectionsTexts(std::shared_ptr<ILocalizationService> localization)
      : localization_(std::move(localization)) {}

  // A blank key, a missing service or a missing translation give the fallback.
  std::string LocalizeOr(std::string_view key, std::string_view fallback) const;
  // The same in the catalogue's table.
  std::string LocalizeCatalog(std::string_view key, std::string_view fallback) const;
  // A section's numbered label and its title in the user's language: the
  // catalogue table's text of the section's own key ("section.<id>.label",
  // "section.<id>.title"), or the descriptor's text when there is none. A
  // section the built-in table does not know is looked up by its own id too,
  // never under another section's key.
  std::string SectionLabel(const learning::SectionDescriptor& section) const;
  std::string SectionTitle(const learning::SectionDescriptor& section) const;
  ILocalizationService* Localization() const { return localization_.get(); }
  std::string LanguageCode() const { return localization_ ? localization_->LanguageCode() : std::string(); }

 private:
  std::shared_ptr<ILocalizationService> localization_;
};

// Which language variant of remote content to show.
class SectionsLanguage {
 public:
  // The code starts with the Russian code, ignoring case.
  static bool IsRussianCode(std::string_view code);
  // The current code; a blank one stands for the system language; the result
  // is the Russian or the English code.
  static std::string ResolveContentLanguage(const ILocalizationService* localization);
};

}  // namespace velmora::sections
