/*
 * Reads and writes one stored preference, and lets it overrule the configured announcements block.
 */
#include "sections/AnnouncementsFlag.h"

#include "engine/core/PreferencesStore.h"

namespace velmora::sections {

bool AnnouncementsFlag::IsAnnouncementsHidden() { return engine::PlayerPrefs::GetInt(HiddenKey, 0) == 1; }

void AnnouncementsFlag::HideAnnouncements() {
  engine::PlayerPrefs::SetInt(HiddenKey, 1);
  engine::PlayerPrefs::Save();
}

bool AnnouncementsFlag::ShouldShowAnnouncements(const AnnouncementsConfig* block) {
  // The pointer test comes before its use, so a null block gives false.
  return !IsAnnouncementsHidden() && block && block->Enabled && !block->Entries.empty();
}

}  // namespace velmora::sections
