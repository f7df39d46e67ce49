#pragma once

#include <string>

#include "app/settings/ISettingsService.h"

namespace velmora {

// The language of spoken and shown content: the settings' language code in
// lower case, or the built-in default language (Russian) while the setting
// is blank or says that no language was chosen yet.
std::string ContentLanguageCode(ISettingsService& settings);

}  // namespace velmora
