#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/localization/ILocalizationService.h"

namespace velmora {

// The tip texts of an engine string table in the current language: every
// entry whose key contains the tip marker (ignoring case) and whose text is
// not blank, in the table's order; rebuilt on every language change. A table
// without tips gives one fallback text, so a list is never empty.
class LocalizedStringList {
 public:
  static constexpr std::string_view TipMarker = "tip";
  static constexpr std::string_view FallbackKey = "loading.tips.fallback";
  static constexpr std::string_view FallbackTable = "UI";
  static constexpr std::string_view DefaultText = "Loading...";

  LocalizedStringList(std::shared_ptr<ILocalizationService> localization, std::string table);
  ~LocalizedStringList();
  LocalizedStringList(const LocalizedStringList&) = delete;
  LocalizedStringList& operator=(const LocalizedStringList&) = delete;

  void Refresh();
  // A copy of the current list.
  std::vector<std::string> GetItems() const { return items_; }
  // The key's text of the fallback table, or the fallback when it has none.
  std::string GetLocalizedOrFallback(std::string_view key, std::string_view fallback) const;
  // Stops following language changes.
  void Dispose();

 private:
  std::shared_ptr<ILocalizationService> localization_;
  std::string table_;
  std::vector<std::string> items_;
  bool subscribed_ = false;
};

}  // namespace velmora
