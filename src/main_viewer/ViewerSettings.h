#pragma once

#include "app/settings/ISettingsService.h"

namespace velmora::viewer_settings {

// Whether the gesture tutorial was already offered: kept in the settings'
// general flag E (a stored preference of its own).
inline bool GestureTutorialSeen(ISettingsService& settings) { return settings.GetFlagE(); }
inline void SetGestureTutorialSeen(ISettingsService& settings, bool seen) { settings.SetFlagE(seen); }

}  // namespace velmora::viewer_settings
