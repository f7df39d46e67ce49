#pragma once

#include <string>
#include <string_view>

namespace velmora {

// The application configuration (cache, built-in asset, defaults, then the
// remote fetch). Only the link table is declared so far.
class IAppConfigService {
 public:
  virtual ~IAppConfigService() = default;

  // A blank key gives the fallback; otherwise the trimmed value of the first
  // link whose key equals `key` ignoring case and whose value is not blank,
  // else the fallback.
  virtual std::string GetLink(std::string_view key, std::string_view fallback) = 0;
};

}  // namespace velmora
