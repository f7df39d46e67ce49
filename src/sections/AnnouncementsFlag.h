#pragma once

#include <string_view>

#include "sections/AnnouncementRecords.h"

namespace velmora::sections {

// Whether the announcements were already shown on this installation (a
// preference holding 1); set by every exit the announcements screen takes.
class AnnouncementsFlag {
 public:
  static constexpr std::string_view HiddenKey = "announcements.hidden";

  static bool IsAnnouncementsHidden();
  // Stores the flag and saves the preferences at once.
  static void HideAnnouncements();
  // Not hidden, the block enabled and holding at least one entry.
  static bool ShouldShowAnnouncements(const AnnouncementsConfig* block);
};

// The announcements screen's argument: whether the caller holds the loading
// overlay and the screen must release it.
struct AnnouncementsArgs {
  bool ReleaseOverlay = false;
};

}  // namespace velmora::sections
