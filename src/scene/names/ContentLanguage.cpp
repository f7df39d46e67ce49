/*
 * Normalises the stored language code before testing it, so surrounding blanks or capitals cannot
 * hide a blank or not-chosen setting.
 */
#include "scene/names/ContentLanguage.h"

#include "app/settings/SettingsRecord.h"
#include "app/structure/StructureTypeNames.h"

namespace velmora {

std::string ContentLanguageCode(ISettingsService& settings) {
  std::string code = StructureTypeNames::TrimLower(settings.GetLanguageCode());
  if (code.empty() || code == LanguageCodes::NotChosen) return std::string(LanguageCodes::Default);
  return code;
}

}  // namespace velmora
