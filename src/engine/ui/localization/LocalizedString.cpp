/*
 * Reads a reference through the string database; one lacking a table or key skips the lookup and
 * yields the key as stored.
 */
#include "engine/ui/localization/LocalizedString.h"

#include "engine/ui/localization/LocalizationSettings.h"
#include "engine/ui/localization/LocalizedStringDatabase.h"

namespace engine::localization {

std::string LocalizedString::GetLocalizedString() const {
  if (IsEmpty()) return key_;
  return LocalizationSettings::StringDatabase().GetLocalizedString(table_, key_);
}

}  // namespace engine::localization
