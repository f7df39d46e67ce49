/*
 * Gathers the device id, version, store and region as text, mostly by asking the engine.
 */
#include "app/host/Device.h"

#include <stdexcept>

#include "app/host/AppConstants.h"
#include "engine/core/Application.h"
#include "engine/core/Text.h"
#include "engine/core/TextNumber.h"

namespace velmora::device {

std::string GetDeviceId() { return engine::SystemInfo::DeviceUniqueIdentifier(); }

// Built from the parsed number, not from the version text itself, so a text that is not one number
// gives the text of 0.
std::string GetVersionText() { return engine::text::ToInvariantString(AppConstants::GetAppVersionNumber()); }

std::string GetStoreName() { return std::string(kStoreName); }

std::string NormalizeStoreName(std::string_view storeName) {
  auto trimmed = engine::text::TrimView(storeName);
  // The constant is returned rather than the input, so " WebStore " becomes "webstore".
  if (!trimmed.empty() && engine::text::EqualsIgnoreCase(trimmed, kSecondStoreName)) {
    return std::string(kSecondStoreName);
  }
  return GetStoreName();
}

std::string GetRegionName() {
  std::string region = engine::CultureInfo::CurrentRegionCode();
  if (region.empty()) {
    throw std::invalid_argument("The current culture \"" + engine::CultureInfo::CurrentCultureName() +
                                "\" names no region.");
  }
  return region;
}

}  // namespace velmora::device
