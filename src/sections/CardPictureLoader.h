#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/logging/ILogService.h"
#include "sections/IRemoteImageCache.h"

namespace velmora::sections {

// Fetches one card picture through the image cache and logs how it went
// (which card, how long, which address). A failure is a warning and gives no
// picture; a cancellation leaves as the cancellation exception.
class CardPictureLoader {
 public:
  // Web addresses, picture keys, backend paths ("/..." but not "//...") and
  // built-in resource paths (relative, no "..", no scheme). Anything else
  // (a file address, another scheme) is never fetched.
  static bool IsAllowedAddress(std::string_view address);
  // `kind` names the card in the log lines ("story", "announcement").
  static engine::Task<TexturePtr> LoadAsync(std::shared_ptr<IRemoteImageCache> images, std::shared_ptr<ILogService> log,
                                            std::string kind, std::string id, std::string address,
                                            engine::CancellationToken token);
};

}  // namespace velmora::sections
