#include "backend/CountryCodes.h"

#include "app/host/Device.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/Text.h"

namespace velmora {

std::optional<std::string> CountryCodes::Normalize(std::string_view code) {
  if (engine::text::IsBlank(code)) return std::nullopt;
  auto normal = engine::text::ToUpper(engine::text::Trim(code));
  if (normal.size() != 2) return std::nullopt;
  for (char c : normal) {
    if (c < 'A' || c > 'Z') return std::nullopt;
  }
  return normal;
}

std::optional<std::string> CountryCodes::GetStoredCountryCode() {
  return Normalize(engine::PlayerPrefs::GetString(kCountryCodeKey));
}

void CountryCodes::ClearCountryCode() {
  engine::PlayerPrefs::DeleteKey(kCountryCodeKey);
  engine::PlayerPrefs::DeleteKey(kCountrySourceKey);
  engine::PlayerPrefs::Save();
}

std::optional<std::string> CountryCodes::CultureRegionCode() {
  try {
    return Normalize(device::GetRegionName());
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

}  // namespace velmora
