/*
 * Builds a list of tip texts from a string table, once on construction and again whenever the
 * language changes.
 */
#include "ui/localization/LocalizedStringList.h"

#include "engine/core/Text.h"

namespace velmora {

LocalizedStringList::LocalizedStringList(std::shared_ptr<ILocalizationService> localization, std::string table)
    : localization_(std::move(localization)), table_(std::move(table)) {
  Refresh();
  if (localization_) {
    // Registers this object's address, which is why the list cannot be copied and must unsubscribe
    // before it is destroyed.
    localization_->LanguageChanged().Add(this, &LocalizedStringList::Refresh);
    subscribed_ = true;
  }
}

LocalizedStringList::~LocalizedStringList() { Dispose(); }

void LocalizedStringList::Dispose() {
  // Lets Dispose be called by hand and again by the destructor, and covers a list without a
  // service.
  if (!subscribed_) return;
  subscribed_ = false;
  localization_->LanguageChanged().Remove(this, &LocalizedStringList::Refresh);
}

void LocalizedStringList::Refresh() {
  items_.clear();
  if (localization_) {
    for (auto& [key, text] : localization_->EnumerateTexts(table_)) {
      // "Loading.Tips.1" matches, and so would any key that merely contains "tip", such as
      // "tooltip.save".
      if (!engine::text::Contains(key, TipMarker, engine::text::StringComparison::OrdinalIgnoreCase)) continue;
      if (engine::text::IsBlank(text)) continue;
      items_.push_back(std::move(text));
    }
  }
  if (items_.empty()) items_.push_back(GetLocalizedOrFallback(FallbackKey, DefaultText));
}

std::string LocalizedStringList::GetLocalizedOrFallback(std::string_view key, std::string_view fallback) const {
  if (!localization_) return std::string(fallback);
  std::string text = localization_->GetText(key, FallbackTable);
  if (engine::text::IsBlank(text) || text == key) return std::string(fallback);
  return text;
}

}  // namespace velmora
