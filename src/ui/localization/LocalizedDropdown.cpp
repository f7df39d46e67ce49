/*
 * Fills a drop-down from localized strings when enabled and again on each locale change until it
 * is disabled.
 */
#include "ui/localization/LocalizedDropdown.h"

#include "engine/core/GameObject.h"
#include "engine/ui/canvas/Dropdown.h"
#include "engine/ui/localization/LocalizationSettings.h"

namespace velmora {

void LocalizedDropdown::OnEnable() {
  dropdown_ = GetComponent<engine::canvas::Dropdown>();
  localeChanged_ = engine::localization::LocalizationSettings::SelectedLocaleChanged().Subscribe(
      [this](const std::shared_ptr<engine::localization::Locale>&) { Refresh(); });
  // Catches up with locale changes that happened while the component was disabled.
  Refresh();
}

void LocalizedDropdown::OnDisable() { localeChanged_.Reset(); }

void LocalizedDropdown::Refresh() {
  // Null until the first OnEnable, so an earlier call does nothing.
  if (!dropdown_) return;
  // Cleared first, since AddOptions appends.
  dropdown_->ClearOptions();
  std::vector<std::string> captions;
  captions.reserve(options_.size());
  for (const auto& option : options_) captions.push_back(option.GetLocalizedString());
  dropdown_->AddOptions(captions);
  dropdown_->RefreshShownValue();
}

}  // namespace velmora
