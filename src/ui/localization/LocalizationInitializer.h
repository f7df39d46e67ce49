#pragma once

#include <memory>

#include "app/logging/ILogService.h"
#include "app/settings/ISettingsService.h"
#include "engine/core/Container.h"
#include "ui/localization/ILocalizationInitializer.h"

namespace velmora {

// Initialises the engine's localization, chooses the language (the settings'
// choice, or the system's language on the first start, which is then stored),
// selects its locale and preloads the UI string table. A language without a
// locale is a warning; a failure of the engine or the settings fails the task.
class LocalizationInitializer final : public ILocalizationInitializer,
                                      public std::enable_shared_from_this<LocalizationInitializer> {
 public:
  using Deps = engine::Inject<ISettingsService, ILogService>;
  LocalizationInitializer(std::shared_ptr<ISettingsService> settings, std::shared_ptr<ILogService> log);

  engine::Task<void> InitializeLocalizationAsync() override;

 private:
  engine::Task<void> PreloadUiTableAsync();

  std::shared_ptr<ISettingsService> settings_;
  std::shared_ptr<ILogService> log_;
};

}  // namespace velmora
