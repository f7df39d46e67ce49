#include "backend/DeviceInfo.h"

#include "app/host/Device.h"
#include "engine/core/Application.h"
#include "engine/core/Text.h"

namespace velmora {

DeviceInfo DeviceInfo::Current() {
  DeviceInfo info;
  // "ru_RU.UTF-8" -> "ru"; the invariant culture counts as English.
  const auto culture = engine::CultureInfo::CurrentCultureName();
  const auto end = culture.find_first_of("_-.@");
  auto language = engine::text::ToLower(culture.substr(0, end));
  info.LanguageCode = language.empty() || language == "c" || language == "posix" ? "en" : language;
  const auto id = device::GetDeviceId();
  info.DeviceId = engine::text::IsBlank(id) ? std::string(kUnknownDeviceId) : id;
  info.Platform = device::GetStoreName();
  info.Version = device::GetVersionText();
  return info;
}

}  // namespace velmora
