/*
 * Looks a key up in the home table and returns the caller's fallback when no usable translation
 * comes back.
 */
#include "home/HomeTexts.h"

#include "engine/core/Text.h"

namespace velmora {

std::string HomeTexts::LocalizeOr(std::string_view key, std::string_view fallback) const {
  if (!localization_) return std::string(fallback);
  std::string text = localization_->GetText(key, kTable);
  if (engine::text::IsBlank(text) || text == key) return std::string(fallback);
  return text;
}

}  // namespace velmora
