#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/config/IAppConfigService.h"
#include "app/logging/ILogService.h"
#include "backend/IAppApi.h"
#include "engine/core/Container.h"
#include "sections/SectionsConfig.h"

namespace velmora {

// The application configuration of the full application. Local sources in
// order: the cache file in the persistent data folder (the last remote
// document), the built-in asset, the built-in defaults. The remote document
// comes through IAppApi; a success replaces the document in use and the
// cache. Every document taken is handed to the sections' configuration
// (stories, announcements, switches, texts, actions) and raises
// ConfigChanged. Links come from the "links" block, the start theme from
// "defaultTheme".
class AppConfigService final : public IAppConfigService {
 public:
  static constexpr std::string_view kCacheFileName = "app_config.json";
  // The built-in configuration: the sample content's stories, announcements,
  // switches and actions.
  static constexpr std::string_view kBuiltInPath = sections::SectionsConfig::BuiltInCardsPath;
  static constexpr std::string_view kLinksProperty = "links";
  static constexpr std::string_view kDefaultThemeProperty = "defaultTheme";

  using Deps = engine::Inject<ILogService, engine::InjectOptional<IAppApi>, engine::InjectOptional<sections::SectionsConfig>>;
  AppConfigService(std::shared_ptr<ILogService> log, std::shared_ptr<IAppApi> api,
                   std::shared_ptr<sections::SectionsConfig> sections);

  static std::filesystem::path CachePath();

  std::string GetLink(std::string_view key, std::string_view fallback) override;
  engine::Event<>& ConfigChanged() override { return changed_; }
  const AppConfig& Current() const override { return config_; }
  void LoadConfig() override;
  engine::Task<bool> FetchRemoteConfigAsync(ConfigRequest request) override;
  bool IsEnabled(std::string_view key, bool fallback) const override;
  int DefaultTheme(int fallback) const override;

 private:
  void Take(AppConfig config, std::string_view source);

  std::shared_ptr<ILogService> log_;
  std::shared_ptr<IAppApi> api_;
  std::shared_ptr<sections::SectionsConfig> sections_;
  AppConfig config_;
  engine::Event<> changed_;
};

}  // namespace velmora
