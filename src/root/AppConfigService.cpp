/*
 * Holds the one configuration document in use and answers questions about links, the theme and
 * updates from it, while switches are left to the sections' configuration. LoadConfig fills it
 * from local sources, and FetchRemoteConfigAsync replaces it once the backend delivers a JSON
 * object. Both end in Take, the single place where the document changes, the sections receive it
 * and listeners are told. The readers look into the document at each call and treat a missing or
 * wrongly typed member as absent.
 */
#include "root/AppConfigService.h"

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Resources.h"
#include "engine/core/Text.h"
#include "telemetry/update/UpdatePackageVerifier.h"

namespace velmora {

namespace {

// The trimmed text of a string member; empty for anything else.
std::string TextMember(const engine::json::Json& object, std::string_view name) {
  if (!object.is_object()) return {};
  auto found = object.find(name);
  if (found == object.end() || !found->is_string()) return {};
  return engine::text::Trim(found->get<std::string>());
}

// Whether `offered` is a later version than `running` (both dotted whole
// numbers).
bool IsNewer(std::string_view offered, std::string_view running) {
  // The check runs both ways because equal versions are not older than each other: for "2" against
  // "2" both calls give true and the result is false, for "3" against "2" only the first does and
  // the result is true.
  return UpdatePackageVerifier::IsNotOlder(offered, running) && !UpdatePackageVerifier::IsNotOlder(running, offered);
}

}  // namespace

AppConfigService::AppConfigService(std::shared_ptr<ILogService> log, std::shared_ptr<IAppApi> api,
                                   std::shared_ptr<sections::SectionsConfig> sections,
                                   std::shared_ptr<ILocalizationService> localization)
    : log_(std::move(log)),
      api_(std::move(api)),
      sections_(std::move(sections)),
      localization_(std::move(localization)) {}

std::filesystem::path AppConfigService::CachePath() {
  return engine::Application::PersistentDataPath() / std::string(kCacheFileName);
}

std::string AppConfigService::GetLink(std::string_view key, std::string_view fallback) {
  if (engine::text::TrimView(key).empty()) return std::string(fallback);
  auto links = config_.Document.find(kLinksProperty);
  if (links == config_.Document.end() || !links->is_object()) return std::string(fallback);
  for (const auto& [name, value] : links->items()) {
    // Names are compared without regard to case, so the block is walked rather than looked up. A
    // value that is blank or no string does not end the walk: another spelling of the same key may
    // still supply the link.
    if (!engine::text::EqualsIgnoreCase(name, key) || !value.is_string()) continue;
    auto trimmed = engine::text::Trim(value.get<std::string>());
    if (!trimmed.empty()) return trimmed;
  }
  return std::string(fallback);
}

void AppConfigService::LoadConfig() {
  if (auto cached = engine::files::ReadAllText(CachePath())) {
    std::string error;
    if (auto document = engine::json::TryParse(*cached, &error); document && document->is_object()) {
      Take(AppConfig{std::move(*document)}, "cache");
      return;
    }
    log_->Error("The configuration cache cannot be read (" + error + "); the built-in configuration is used");
  }
  if (auto asset = engine::Resources::LoadText(kBuiltInPath)) {
    std::string error;
    if (auto document = engine::json::TryParse(asset->Text(), &error); document && document->is_object()) {
      Take(AppConfig{std::move(*document)}, "built-in asset");
      return;
    }
    log_->Error("The built-in configuration cannot be read (" + error + "); the defaults are used");
  }
  Take(AppConfig{}, "defaults");
}

engine::Task<bool> AppConfigService::FetchRemoteConfigAsync(ConfigRequest request) {
  if (!api_) {
    log_->Warning("No backend client: the remote configuration is not fetched");
    co_return false;
  }
  auto result = co_await api_->GetRemoteConfigAsync(std::move(request));
  if (!result.IsSuccess() || !result.Value().Document.is_object()) {
    log_->Warning("The remote configuration was not fetched: " + result.Error());
    co_return false;
  }
  std::string error;
  // The cache is written before the document is taken, but a failed write costs only the stored
  // copy: the fetched document still goes into use and the call returns true.
  if (!engine::files::WriteAtomically(CachePath(), result.Value().Document.dump(), &error)) {
    log_->Warning("The configuration cache was not written: " + error);
  }
  Take(result.Value(), "remote");
  co_return true;
}

bool AppConfigService::IsEnabled(std::string_view key, bool fallback) const {
  if (sections_) return sections_->IsEnabled(key, fallback);
  return fallback;
}

int AppConfigService::DefaultTheme(int fallback) const {
  auto theme = config_.Document.find(kDefaultThemeProperty);
  if (theme == config_.Document.end() || !theme->is_number_integer()) return fallback;
  return theme->get<int>();
}

UpdateCheckResult AppConfigService::CheckUpdate(std::string_view appVersion) const {
  UpdateCheckResult result;
  auto update = config_.Document.find(kUpdateProperty);
  if (update == config_.Document.end() || !update->is_object()) return result;
  const std::string version = TextMember(*update, kUpdateVersionProperty);
  if (!IsNewer(version, appVersion)) return result;
  result.UpdateDue = true;
  // With version "3" and minimumVersion "2", a running "1" gets a mandatory update and a running
  // "2" an optional one. A minimum alone has no effect, as the method has already returned unless
  // version is newer.
  result.Mandatory = IsNewer(TextMember(*update, kUpdateMinimumProperty), appVersion);
  result.Title = UpdateText(*update, kUpdateTitleProperty, kUpdateTitleKey, kUpdateTitleFallback);
  result.Text = UpdateText(*update, kUpdateTextProperty, kUpdateTextKey, kUpdateTextFallback);
  result.Link = TextMember(*update, kUpdateLinkProperty);
  return result;
}

std::string AppConfigService::UpdateText(const engine::json::Json& update, std::string_view property,
                                         std::string_view key, std::string_view fallback) const {
  const bool russian = localization_ && engine::text::EqualsIgnoreCase(localization_->LanguageCode(), "ru");
  // Each property picks its language by itself: when the "ru" block has only a title, a Russian
  // user gets that title with the "en" text.
  for (std::string_view language : {russian ? "ru" : "en", russian ? "en" : "ru"}) {
    auto block = update.find(language);
    if (block == update.end()) continue;
    if (auto text = TextMember(*block, property); !text.empty()) return text;
  }
  auto own = localization_ ? localization_->GetText(key, kUpdateTextTable) : std::string();
  // A text equal to its key counts as missing and gives way to the fallback.
  return engine::text::IsBlank(own) || own == key ? std::string(fallback) : own;
}

void AppConfigService::Take(AppConfig config, std::string_view source) {
  // The document is replaced first and the event raised last, so a listener that calls Current or
  // IsEnabled sees the new state.
  config_ = std::move(config);
  if (sections_) sections_->Apply(config_);
  log_->Info("Configuration taken from the " + std::string(source));
  changed_.Invoke();
}

}  // namespace velmora
