/*
 * Keeps one version number in the preferences as text. Writing and reading must agree on the
 * invariant number format, or a stored version would read as none.
 */
#include "app/prefs/StoriesSeenPrefs.h"

#include "engine/core/PreferencesStore.h"
#include "engine/core/TextNumber.h"

namespace velmora {

void StoriesSeenPrefs::SaveStoriesSeenVersion(double version) {
  engine::PlayerPrefs::SetString(kVersionKey, engine::text::ToInvariantString(version));
  engine::PlayerPrefs::Save();
}

std::optional<double> StoriesSeenPrefs::LoadStoriesSeenVersion() {
  if (!engine::PlayerPrefs::HasKey(kVersionKey)) return std::nullopt;
  return engine::text::TryParseDouble(engine::PlayerPrefs::GetString(kVersionKey));
}

}  // namespace velmora
