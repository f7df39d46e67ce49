#pragma once

#include "app/settings/ISettingsService.h"

namespace velmora {

// The main viewer's one-time flags, kept in general-purpose flags of the
// settings record (so they persist and are saved with the other settings).
// Each flag is claimed here once; nothing else writes these two.
struct ViewerSettingFlags {
  // Whether the gesture tutorial was already offered (FlagD).
  static bool GestureTutorialSeen(ISettingsService& settings) { return settings.GetFlagD(); }
  static void SetGestureTutorialSeen(ISettingsService& settings, bool seen) { settings.SetFlagD(seen); }
  // Whether the colour-coding notice was already shown (FlagE).
  static bool ColourCodingHintShown(ISettingsService& settings) { return settings.GetFlagE(); }
  static void SetColourCodingHintShown(ISettingsService& settings, bool shown) { settings.SetFlagE(shown); }
};

}  // namespace velmora
