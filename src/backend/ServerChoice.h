#pragma once

#include <memory>
#include <optional>
#include <string>

#include "backend/BackendAddresses.h"
#include "backend/IServerChoice.h"
#include "engine/core/Container.h"

namespace velmora {

class CountryLookup;

// The regional choice of the backend server and the pin of the one that
// answered at start-up. The device counts as being in the primary region
// when the stored country code is the primary one (a stored code decides
// alone), else when the network lookup or the culture's region names the
// primary country. One instance per process: the pin is never undone.
class ServerChoice : public IServerChoice, public std::enable_shared_from_this<ServerChoice> {
 public:
  using Deps = engine::Inject<BackendAddresses, CountryLookup>;

  ServerChoice(std::shared_ptr<BackendAddresses> addresses, std::shared_ptr<CountryLookup> lookup);

  static constexpr int kDefaultProbeTimeoutSeconds = 5;

  std::string BuildUrl(std::string_view path) override;
  std::string GetApiBaseUrl() override;
  std::string BaseUrl() override;
  bool IsInPrimaryRegion() override;
  bool IsBaseUrlPinned() override { return pinned_.has_value(); }
  engine::Task<void> SelectBaseUrlAsync() override;

  // Whether a server at `baseUrl` answers a HEAD request at all (any status
  // counts; only a connection failure does not).
  engine::Task<bool> ProbeBaseUrlAsync(std::string baseUrl);

  // Tests shorten the probes' time-out to see it pass.
  void SetProbeTimeoutSeconds(int seconds) { probeTimeoutSeconds_ = seconds; }
  int ProbeTimeoutSeconds() const { return probeTimeoutSeconds_; }

 private:
  std::shared_ptr<BackendAddresses> addresses_;
  std::shared_ptr<CountryLookup> lookup_;
  std::optional<std::string> pinned_;
  int probeTimeoutSeconds_ = kDefaultProbeTimeoutSeconds;
};

}  // namespace velmora
