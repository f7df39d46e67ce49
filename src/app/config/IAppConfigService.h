#pragma once

#include <string>
#include <string_view>

#include "app/config/AppConfig.h"
#include "app/config/ConfigRequest.h"
#include "app/config/UpdateCheckResult.h"
#include "engine/core/Event.h"
#include "engine/core/Task.h"

namespace velmora {

// The application configuration: the cached copy of the last remote fetch,
// else the built-in asset, else the built-in defaults (LoadConfig), then the
// remote document (FetchRemoteConfigAsync). Every document taken raises
// ConfigChanged; the blocks the screens read (stories, announcements,
// switches, texts and actions) are read by the sections' configuration,
// which the composition root feeds with each document. Readers that only
// need the links (and their test doubles) implement GetLink alone: the other
// operations default to an empty configuration that never changes.
class IAppConfigService {
 public:
  virtual ~IAppConfigService() = default;

  // A blank key gives the fallback; otherwise the trimmed value of the first
  // link whose key equals `key` ignoring case and whose value is not blank,
  // else the fallback.
  virtual std::string GetLink(std::string_view key, std::string_view fallback) = 0;

  // Raised after a document was taken (local or remote).
  virtual engine::Event<>& ConfigChanged() { return unchanged_; }
  // The document in use (the defaults before LoadConfig).
  virtual const AppConfig& Current() const { return defaults_; }
  // Takes the local document: the cache, else the built-in asset, else the
  // defaults. A cache or asset that does not parse is logged and skipped.
  virtual void LoadConfig() {}
  // Fetches the remote document; on success it is taken and cached (written
  // to a temporary file and moved into place). False (logged) otherwise; the
  // document in use stays.
  virtual engine::Task<bool> FetchRemoteConfigAsync(ConfigRequest) { return engine::FromResult(false); }
  // A switch of the "switches" block; the fallback when it is missing or not
  // a boolean.
  virtual bool IsEnabled(std::string_view, bool fallback) const { return fallback; }
  // The theme new users start with (2 dark, 3 light); the fallback when the
  // document has none.
  virtual int DefaultTheme(int fallback) const { return fallback; }
  // Whether the document's update block offers a version newer than
  // `appVersion`, and whether that version is below the block's minimum;
  // nothing is due without a block or for versions that are not dotted
  // whole numbers.
  virtual UpdateCheckResult CheckUpdate(std::string_view) const { return {}; }

 private:
  engine::Event<> unchanged_;
  AppConfig defaults_;
};

}  // namespace velmora
