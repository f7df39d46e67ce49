#include "sections/SectionsTexts.h"

#include "engine/core/Application.h"
#include "engine/core/Text.h"
#include "ui/localization/LocalizationNames.h"

namespace velmora::sections {

namespace text = engine::text;

std::string SectionsTexts::LocalizeOr(std::string_view key, std::string_view fallback) const {
  if (!localization_ || text::IsBlank(key)) return std::string(fallback);
  std::string value = localization_->GetText(key, Table);
  if (text::IsBlank(value) || value == key) return std::string(fallback);
  return value;
}

bool SectionsLanguage::IsRussianCode(std::string_view code) {
  return text::StartsWith(code, LocalizationNames::Russian, text::StringComparison::OrdinalIgnoreCase);
}

std::string SectionsLanguage::ResolveContentLanguage(const ILocalizationService* localization) {
  std::string code = localization ? localization->LanguageCode() : std::string();
  if (text::IsBlank(code)) {
    code = engine::Application::GetSystemLanguage() == engine::SystemLanguage::Russian
               ? std::string(LocalizationNames::Russian)
               : std::string(LocalizationNames::English);
  }
  code = text::ToLower(text::Trim(code));
  return std::string(IsRussianCode(code) ? LocalizationNames::Russian : LocalizationNames::English);
}

}  // namespace velmora::sections
