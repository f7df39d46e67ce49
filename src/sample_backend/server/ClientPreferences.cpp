/*
 * Writes a server's addresses into a preferences file, or takes them out again. Both methods open
 * the file as a store, change the keys in memory and end in one Save, whose failure becomes the
 * error text. The two key lists mirror each other: a key set in Point and not deleted in Forget
 * would leave the application pointed at the server.
 */
#include "sample_backend/server/ClientPreferences.h"

#include "backend/BackendAddresses.h"
#include "backend/BackendRoutes.h"
#include "engine/core/PreferencesStore.h"
#include "sample_backend/server/ServerPaths.h"
#include "telemetry/AnalyticsEventLog.h"

namespace velmora::sample_backend {
namespace {

bool SaveStore(engine::PreferencesStore& store, std::string& error) {
  if (store.Save()) return true;
  error = "Cannot write " + store.File().string();
  return false;
}

}  // namespace

bool ClientPreferences::Point(const std::filesystem::path& preferencesFile, const std::string& baseUrl,
                              std::string& error) {
  engine::PreferencesStore store(preferencesFile);
  // The base address is joined to each path exactly as given; no slash is added or removed between
  // them.
  store.SetString(BackendAddresses::kPrimaryBaseUrlKey, baseUrl);
  store.SetString(BackendAddresses::kSecondaryBaseUrlKey, baseUrl);
  store.SetString(BackendAddresses::kBannerUrlKey, baseUrl + std::string(routes::kBannerPath));
  store.SetString(BackendAddresses::kBannerEventUrlKey, baseUrl + std::string(routes::kBannerEventPath));
  // The lookup keys share one route, so whichever of them the client reads leads to the same
  // answer.
  for (auto key : BackendAddresses::kLookupUrlKeys)
    store.SetString(key, baseUrl + std::string(paths::kCountryLookupPath));
  store.SetString(BackendAddresses::kAuthorizeUrlKey, baseUrl + std::string(routes::kAuthorizePath));
  store.SetString(AnalyticsEventLog::kUploadUrlKey, baseUrl + std::string(paths::kAnalyticsEventsPath));
  return SaveStore(store, error);
}

bool ClientPreferences::Forget(const std::filesystem::path& preferencesFile, std::string& error) {
  // With no file there is nothing to forget: this succeeds without creating one.
  if (!std::filesystem::exists(preferencesFile)) return true;
  engine::PreferencesStore store(preferencesFile);
  store.DeleteKey(BackendAddresses::kPrimaryBaseUrlKey);
  store.DeleteKey(BackendAddresses::kSecondaryBaseUrlKey);
  store.DeleteKey(BackendAddresses::kBannerUrlKey);
  store.DeleteKey(BackendAddresses::kBannerEventUrlKey);
  for (auto key : BackendAddresses::kLookupUrlKeys) store.DeleteKey(key);
  store.DeleteKey(BackendAddresses::kAuthorizeUrlKey);
  store.DeleteKey(AnalyticsEventLog::kUploadUrlKey);
  return SaveStore(store, error);
}

}  // namespace velmora::sample_backend
