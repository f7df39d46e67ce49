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
#include "ui/localization/ILocalizationService.h"

namespace velmora {

// The application configuration of the full application. Local sources in
// order: the cache file in the persistent data folder (the last remote
// document), the built-in asset, the built-in defaults. The remote document
// comes through IAppApi; a success replaces the document in use and the
// cache. Every document taken is handed to the sections' configuration
// (stories, announcements, switches, texts, actions) and raises
// ConfigChanged. Links come from the "links" block, the start theme from
// "defaultTheme", an update from the "update" block:
//
//   "update": {"version": "2", "minimumVersion": "2", "link": "https://...",
//              "en": {"title": "...", "text": "..."}, "ru": {...}}
//
// An update is due when "version" is newer than the running version, and
// mandatory when "minimumVersion" is; its texts are those of the user's
// language (Russian for Russian, else English), else of the other one, else
// the application's own.
class AppConfigService final : public IAppConfigService {
 public:
  static constexpr std::string_view kCacheFileName = "app_config.json";
  // The built-in configuration: the sample content's stories, announcements,
  // switches and actions.
  static constexpr std::string_view kBuiltInPath = sections::SectionsConfig::BuiltInCardsPath;
  static constexpr std::string_view kLinksProperty = "links";
  static constexpr std::string_view kDefaultThemeProperty = "defaultTheme";
  static constexpr std::string_view kUpdateProperty = "update";
  static constexpr std::string_view kUpdateVersionProperty = "version";
  static constexpr std::string_view kUpdateMinimumProperty = "minimumVersion";
  static constexpr std::string_view kUpdateLinkProperty = "link";
  static constexpr std::string_view kUpdateTitleProperty = "title";
  static constexpr std::string_view kUpdateTextProperty = "text";
  // The application's own texts of an update, in the home screen's table.
  static constexpr std::string_view kUpdateTextTable = "Home";
  static constexpr std::string_view kUpdateTitleKey = "home.update.title";
  static constexpr std::string_view kUpdateTitleFallback = "An update is available";
  static constexpr std::string_view kUpdateTextKey = "home.update.text";
  static constexpr std::string_view kUpdateTextFallback = "A new version of Velmora is ready to install.";

  using Deps = engine::Inject<ILogService, engine::InjectOptional<IAppApi>, engine::InjectOptional<sections::SectionsConfig>,
                              engine::InjectOptional<ILocalizationService>>;
  AppConfigService(std::shared_ptr<ILogService> log, std::shared_ptr<IAppApi> api,
                   std::shared_ptr<sections::SectionsConfig> sections,
                   std::shared_ptr<ILocalizationService> localization = nullptr);

  static std::filesystem::path CachePath();

  std::string GetLink(std::string_view key, std::string_view fallback) override;
  engine::Event<>& ConfigChanged() override { return changed_; }
  const AppConfig& Current() const override { return config_; }
  void LoadConfig() override;
  engine::Task<bool> FetchRemoteConfigAsync(ConfigRequest request) override;
  bool IsEnabled(std::string_view key, bool fallback) const override;
  int DefaultTheme(int fallback) const override;
  UpdateCheckResult CheckUpdate(std::string_view appVersion) const override;

 private:
  void Take(AppConfig config, std::string_view source);
  std::string UpdateText(const engine::json::Json& update, std::string_view property, std::string_view key,
                         std::string_view fallback) const;

  std::shared_ptr<ILogService> log_;
  std::shared_ptr<IAppApi> api_;
  std::shared_ptr<sections::SectionsConfig> sections_;
  std::shared_ptr<ILocalizationService> localization_;
  AppConfig config_;
  engine::Event<> changed_;
};

}  // namespace velmora
