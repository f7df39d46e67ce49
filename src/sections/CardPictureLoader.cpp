/*
 * Checks a picture address, fetches it through the image cache and reports the outcome in the log.
 * LoadAsync refuses an address before the cache sees it, and turns ordinary failures into a null
 * texture so that callers need to handle only cancellation.
 */
#include "sections/CardPictureLoader.h"

#include "app/logging/LogRedaction.h"
#include "engine/core/OperationCanceledException.h"
#include "engine/core/Resources.h"
#include "engine/core/Text.h"
#include "engine/web/Url.h"
#include "engine/core/Time.h"

namespace velmora::sections {

bool CardPictureLoader::IsAllowedAddress(std::string_view address) {
  namespace text = engine::text;
  if (engine::url::IsHttpUrl(address)) return true;
  if (text::StartsWith(address, IRemoteImageCache::LinkPrefix, text::StringComparison::OrdinalIgnoreCase)) return true;
  // Two leading slashes name a host of their own, as in "//host/a.png", so such an address is not
  // a path on the backend.
  if (text::StartsWith(address, "/")) return !text::StartsWith(address, "//");
  // The colon test rules out schemes and drive letters, the backslash test Windows paths.
  return !text::Contains(address, ':') && !text::Contains(address, '\\') && engine::Resources::IsSafePath(address);
}

engine::Task<TexturePtr> CardPictureLoader::LoadAsync(std::shared_ptr<IRemoteImageCache> images,
                                                      std::shared_ptr<ILogService> log, std::string kind,
                                                      std::string id, std::string address,
                                                      engine::CancellationToken token) {
  // Addresses come from the backend's configuration: logged without user
  // information, query or tokens.
  const std::string logged = LogRedaction::AddressForLog(address);
  if (!IsAllowedAddress(address)) {
    log->Warning("The " + kind + " picture address is neither a web address nor a built-in picture: " + logged);
    co_return nullptr;
  }
  const double started = engine::Time::RealtimeSinceStartup();
  log->Info("Loading the " + kind + " picture: " + id + " " + logged);
  TexturePtr texture;
  try {
    texture = co_await images->GetImageAsync(address, token);
  } catch (const engine::OperationCanceledException&) {
    // Rethrown ahead of the general handler, so that a cancelled load is not logged as a failed
    // picture.
    throw;
  } catch (const std::exception& error) {
    log->Warning("The " + kind + " picture failed: " + id + " " + logged + ": " + error.what());
    co_return nullptr;
  }
  // Seconds become whole milliseconds with the fraction cut off: 0.2509 s is logged as 250.
  const auto elapsed = std::to_string(static_cast<long long>((engine::Time::RealtimeSinceStartup() - started) * 1000));
  if (texture) {
    log->Info("The " + kind + " picture " + id + " loaded in " + elapsed + " ms: " + logged);
  } else {
    log->Warning("No " + kind + " picture for " + id + " after " + elapsed + " ms: " + logged);
  }
  co_return texture;
}

}  // namespace velmora::sections
