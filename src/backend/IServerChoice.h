#pragma once

#include <string>
#include <string_view>

#include "engine/core/Task.h"

namespace velmora {

// Which of the two regional backend servers requests go to, and the request
// addresses built on it. Before SelectBaseUrlAsync has run, the regional
// choice decides on every call; afterwards the pinned address holds for the
// rest of the process.
//
//   auto url = urls->BuildUrl(routes::kAppConfigPath);   // "<base>/api/app/config"
class IServerChoice {
 public:
  virtual ~IServerChoice() = default;

  // The base address (pinned, else regional) followed by `path`, which begins
  // with a slash and may carry a query; an empty path gives the base alone.
  virtual std::string BuildUrl(std::string_view path) = 0;
  // The regional base address, ignoring the pin: the primary server when the
  // device counts as being in the primary region, else the secondary one.
  virtual std::string GetApiBaseUrl() = 0;
  // The pinned base address when pinned, else the regional one.
  virtual std::string BaseUrl() = 0;
  virtual bool IsInPrimaryRegion() = 0;
  virtual bool IsBaseUrlPinned() = 0;
  // Unless already pinned: probes the regional server, then the other one,
  // and pins the first that answers (the regional one when neither does).
  virtual engine::Task<void> SelectBaseUrlAsync() = 0;
};

}  // namespace velmora
